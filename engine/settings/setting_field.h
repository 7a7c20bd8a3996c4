// How a settings catalogue row reaches its field in a settings record, and
// FieldOf, which makes it from a member pointer (so the compiler checks the
// field and its type). Code outside the catalogue names a setting by its
// row (settings_catalogue.h, SettingOf) and reads and writes it through the row.
#pragma once

#include "engine/settings/settings.h"

#include <QString>
#include <type_traits>

// How a field is held: enumerations count as the integers of their width.
enum class FieldKind { Int8, Int32, Int64, Float, Text };

// A field of a settings record.
struct SettingField {
    FieldKind kind;
    void *(*in)(SettingsRecord &record);
};

namespace settings_detail {

template <typename Group>
struct GroupInfo;

#define MORVALE_SETTINGS_GROUP(Type, Name)                                   \
    template <>                                                            \
    struct GroupInfo<::Type> {                                             \
        static constexpr const char *name = Name;                          \
        static ::Type &in(SettingsRecord &record) { return record.Type; } \
    };
MORVALE_SETTINGS_GROUP(GeneralSettings, "General")
MORVALE_SETTINGS_GROUP(WindowSettings, "Window")
MORVALE_SETTINGS_GROUP(InterfaceSettings, "Interface")
MORVALE_SETTINGS_GROUP(InputSettings, "Input")
MORVALE_SETTINGS_GROUP(OutputSettings, "Output")
MORVALE_SETTINGS_GROUP(TransformSettings, "Transform")
MORVALE_SETTINGS_GROUP(AdjustmentSettings, "Adjustment")
MORVALE_SETTINGS_GROUP(FrameSettings, "Frame")
MORVALE_SETTINGS_GROUP(WatermarkSettings, "Watermark")
MORVALE_SETTINGS_GROUP(AdvancedSettings, "Advanced")
MORVALE_SETTINGS_GROUP(FileSettings, "File")
MORVALE_SETTINGS_GROUP(PreviewSettings, "Preview")
#undef MORVALE_SETTINGS_GROUP

template <typename Member>
struct MemberTraits;
template <typename T, typename Group>
struct MemberTraits<T Group::*> {
    using Type = T;
    using GroupType = Group;
};

template <typename T>
constexpr FieldKind KindOf()
{
    if constexpr (std::is_same_v<T, QString>) {
        return FieldKind::Text;
    } else if constexpr (std::is_same_v<T, float>) {
        return FieldKind::Float;
    } else {
        using Integer = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                                    std::type_identity<T>>::type;
        static_assert(std::is_integral_v<Integer> && std::is_signed_v<Integer>);
        static_assert(sizeof(Integer) == 1 || sizeof(Integer) == 4 || sizeof(Integer) == 8);
        return sizeof(Integer) == 1 ? FieldKind::Int8 : sizeof(Integer) == 4 ? FieldKind::Int32 : FieldKind::Int64;
    }
}

template <auto Member>
void *FieldAddress(SettingsRecord &record)
{
    using Group = typename MemberTraits<decltype(Member)>::GroupType;
    return &(GroupInfo<Group>::in(record).*Member);
}

} // namespace settings_detail

template <auto Member>
using FieldType = typename settings_detail::MemberTraits<decltype(Member)>::Type;

template <auto Member>
constexpr SettingField FieldOf()
{
    return {settings_detail::KindOf<FieldType<Member>>(), &settings_detail::FieldAddress<Member>};
}
