// The preview's render thread: the newest request wins, nothing is written.
#include "engine/preview/preview_worker.h"
#include "pipeline_support.h"

#include <QDir>
#include <QSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

struct Deliveries {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<uint64_t> numbers;
    std::vector<QSize> sizes;
    std::vector<FileFault> faults;
    std::vector<bool> drafts;
};

class PreviewWorkerTest : public ::testing::Test {
protected:
    QTemporaryDir output;
    Deliveries delivered;

    void SetUp() override
    {
        SetPreviewDelivery([this](PreviewPicture picture, uint64_t number, const PreviewRequest &) {
            std::lock_guard lock(delivered.mutex);
            delivered.numbers.push_back(number);
            delivered.sizes.push_back(picture.fault == FileFault::None ? QSize(picture.width, picture.height)
                                                                       : QSize());
            delivered.faults.push_back(picture.fault);
            delivered.drafts.push_back(picture.draft);
            ReleasePreviewPicture(picture);
            delivered.arrived.notify_all();
        });
    }

    // The callback captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { SetPreviewDelivery(nullptr); }

    PreviewRequest Request(const QString &input) const
    {
        PreviewRequest request;
        request.record = JpegRun(output.path() + QLatin1Char('/'));
        request.input = input;
        return request;
    }

    void AwaitDeliveries(size_t count)
    {
        std::unique_lock lock(delivered.mutex);
        // The condition looks at the count and not at the signal, so a delivery that arrived
        // before the wait began is not missed. The time limit turns a hang into a failure.
        ASSERT_TRUE(delivered.arrived.wait_for(lock, std::chrono::seconds(60),
                                               [&] { return delivered.numbers.size() >= count; }));
    }
};

TEST_F(PreviewWorkerTest, ANewerRequestSupersedesTheRenderUnderWay)
{
    const QString wide = TestDataPath("tga-corpus/common/200x32_rgb_bl_raw.tga");
    const QString tiny = TestDataPath("tga-corpus/common/1x1_l_bl_raw.tga");
    // The first render begins, then waits on its thread until the second
    // request has been made.
    std::mutex gate;
    std::condition_variable opened;
    bool secondAsked = false;
    PreviewRequest first = Request(wide);
    first.onThread = [&](double) {
        std::unique_lock lock(gate);
        opened.wait(lock, [&] { return secondAsked; });
    };
    const uint64_t older = RequestPreview(std::move(first));
    const uint64_t newer = RequestPreview(Request(tiny));
    {
        std::lock_guard lock(gate);
        secondAsked = true;
    }
    opened.notify_all();
    AwaitDeliveries(1);
    StopPreviewThread();
    EXPECT_GT(newer, older);
    EXPECT_EQ(NewestPreviewRequest(), newer + 1);  // the stop made everything stale
    EXPECT_EQ(delivered.numbers, std::vector<uint64_t>{newer});
    EXPECT_EQ(delivered.sizes, std::vector<QSize>{QSize(1, 1)});
}

TEST_F(PreviewWorkerTest, RendersWriteNoFileAndAFailureCarriesItsReason)
{
    RequestPreview(Request(TestDataPath("tga-corpus/common/200x32_rgb_bl_raw.tga")));
    // Each delivery is awaited before the next request, because a newer request would supersede a
    // render still under way and the indices below would no longer match.
    AwaitDeliveries(1);
    RequestPreview(Request(TestDataPath("malformed/header-01.tga")));
    AwaitDeliveries(2);
    RequestPreview(Request(output.filePath("missing.tga")));
    AwaitDeliveries(3);
    StopPreviewThread();
    EXPECT_EQ(delivered.sizes, (std::vector<QSize>{QSize(200, 32), QSize(), QSize()}));
    EXPECT_EQ(delivered.faults[0], FileFault::None);
    EXPECT_FALSE(FileFaultReason(delivered.faults[1]).isEmpty());
    EXPECT_EQ(delivered.faults[2], FileFault::CannotOpen);
    // The record names this folder as its output folder, so a render that saved its result would
    // leave a file here.
    EXPECT_TRUE(QDir(output.path()).isEmpty());
}

// Fitted to a view smaller than the output, a draft at the view's scale comes
// first, then the output itself; at 1:1 or in a view that shows the output
// whole, only the output. Both are drawn with the stages, the draft's at its scale.
TEST_F(PreviewWorkerTest, AFittedRenderHandsOnADraftAtTheViewsScaleFirst)
{
    const QString wide = TestDataPath("tga-corpus/common/200x32_rgb_bl_raw.tga");
    const struct {
        const char *title;
        QSize fit;
        std::vector<QSize> sizes;
        std::vector<bool> drafts;
    } cases[] = {
        {"a quarter", QSize(50, 50), {QSize(50, 8), QSize(200, 32)}, {true, false}},
        {"at 1:1", QSize(), {QSize(200, 32)}, {false}},
        {"shown whole", QSize(400, 300), {QSize(200, 32)}, {false}},
        {"nearly whole", QSize(180, 300), {QSize(200, 32)}, {false}},
    };
    for (const auto &c : cases) {
        {
            std::lock_guard lock(delivered.mutex);
            delivered.sizes.clear();
            delivered.drafts.clear();
            delivered.numbers.clear();
        }
        PreviewRequest request = Request(wide);
        request.fitWidth = c.fit.width();
        request.fitHeight = c.fit.height();
        std::mutex scalesMutex;
        std::vector<double> scales;  // the font's scales, asked on both threads
        request.onThread = [&](double scale) {
            std::lock_guard lock(scalesMutex);
            scales.push_back(scale);
        };
        RequestPreview(std::move(request));
        AwaitDeliveries(c.sizes.size());
        StopPreviewThread();  // nothing more comes
        EXPECT_EQ(delivered.sizes, c.sizes) << c.title;
        EXPECT_EQ(delivered.drafts, c.drafts) << c.title;
        if (c.drafts.size() > 1) {
            // The output's font, the draft's, then the output's again.
            const auto draftFont = std::find(scales.begin(), scales.end(), 0.25);
            EXPECT_EQ(scales.front(), 1.0) << c.title;
            ASSERT_NE(draftFont, scales.end()) << c.title;
            EXPECT_NE(std::find(draftFont, scales.end(), 1.0), scales.end()) << c.title;
        }
    }
}

// Once the input is kept reduced, a fitted request's draft comes from the
// draft thread while the render thread is still busy (held here before the
// new request's load, as it would be finishing an older request's step).
TEST_F(PreviewWorkerTest, ADraftComesWhileTheRenderThreadIsStillBusy)
{
    const QString wide = TestDataPath("tga-corpus/common/200x32_rgb_bl_raw.tga");
    PreviewRequest first = Request(wide);
    first.fitWidth = first.fitHeight = 50;
    RequestPreview(std::move(first));
    AwaitDeliveries(2);

    std::mutex gate;
    std::condition_variable changed;
    bool released = false;
    PreviewRequest second = Request(wide);
    second.fitWidth = second.fitHeight = 50;
    second.record.settings.AdjustmentSettings.doImageGreyscale = 1;
    second.onThread = [&](double scale) {
        if (scale != 1.0)
            return;  // the draft's font
        std::unique_lock lock(gate);
        changed.wait_for(lock, std::chrono::seconds(30), [&] { return released; });
    };
    const uint64_t number = RequestPreview(std::move(second));
    // The render thread cannot pass the gate before it is released, so this
    // draft is the draft thread's.
    AwaitDeliveries(3);
    {
        std::lock_guard lock(gate);
        released = true;
    }
    changed.notify_all();
    AwaitDeliveries(4);
    StopPreviewThread();
    EXPECT_EQ(delivered.drafts, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(delivered.numbers[2], number);
    EXPECT_EQ(delivered.numbers[3], number);
    EXPECT_EQ(delivered.sizes[2], QSize(50, 8));
}

TEST_F(PreviewWorkerTest, LeavingARenderUnderWayNeverWaitsForIt)
{
    // The render holds on its thread until the test lets it go (or half a
    // minute has passed, which a call that waited for it would show).
    std::mutex gate;
    std::condition_variable changed;
    bool began = false;
    bool released = false;
    PreviewRequest held = Request(TestDataPath("tga-corpus/common/200x32_rgb_bl_raw.tga"));
    held.onThread = [&](double) {
        std::unique_lock lock(gate);
        began = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(30), [&] { return released; });
    };
    RequestPreview(std::move(held));
    {
        std::unique_lock lock(gate);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return began; }));
    }
    SupersedePreview();
    SetPreviewDelivery(nullptr);
    EXPECT_TRUE(PreviewRenderUnderWay());
    {
        std::lock_guard lock(gate);
        released = true;
    }
    changed.notify_all();
    StopPreviewThread();
    EXPECT_FALSE(PreviewRenderUnderWay());
    // The render left behind ended unseen.
    EXPECT_TRUE(delivered.numbers.empty());
}

} // namespace
