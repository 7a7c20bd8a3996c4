/*
 * Runs the watermark stage on pictures of one solid colour, so that any pixel differing from that
 * colour belongs to the watermark, and its area can be compared with an expected rectangle. Other
 * tests call the stage's helpers directly for text layout, placement, clipping and placeholder
 * expansion. Settings reach the code through run and the data of the current file through job, so
 * a test changes those and then calls the stage. Text tests also depend on a font held outside the
 * fixture, which is loaded from the settings and must be loaded again after a change of size. The
 * stage takes over the bitmap it is given, and the tests unload the one it returns.
 */
#include "engine/qtgui/watermark_stage.h"

#include "engine/settings/formats.h"
#include "engine/qtgui/watermark_font.h"
#include "engine/qtgui/watermark_text.h"
#include "frame_and_watermark_pixels.h"
#include "support/same_bitmap.h"

#include <QImage>
#include <QTemporaryDir>
#include <climits>

namespace {

// Backgrounds for the pictures. Grey differs from both the white text and the blue block behind
// it, so the whole block counts as changed. Blue shares no channel with the red logo, so a blend
// can be read from red and blue separately.
const Rgb Grey{100, 100, 100};
const Rgb Blue{0, 0, 255};

// Fixture for text watermarks. Opaque colours without antialiasing make the drawn block an exact
// rectangle, which the area checks rely on; tests that need blending or padding change the
// settings themselves.
class WatermarkTest : public DrawingStageTest {
protected:
    void SetUp() override
    {
        DrawingStageTest::SetUp();
        WatermarkSettings &w = run.settings.WatermarkSettings;
        w.doWatermark = DoWatermark::Text;
        w.font = "Arial";
        w.fontSize = 12;
        w.fontColor = "FFFFFF";
        w.backColor = "0000FF";
        w.backOpacity = 255;
        w.textAntialiasing = 0;
        // The font is made from the settings as they are now, so this comes after the name and
        // size are set. A fatal failure in SetUp makes GoogleTest skip the test body, which would
        // otherwise dereference a missing font.
        ASSERT_TRUE(LoadWatermarkFont(run.settings.WatermarkSettings));
    }
    // Also runs after a test that has already freed the font itself, so freeing twice has to be
    // allowed.
    void TearDown() override { FreeWatermarkFont(); }

    // The size a text block of one line takes.
    static QSize LineSize(const QString &line)
    {
        // Measures with the font the stage will use, so expected sizes follow whatever font the
        // machine supplies for the name instead of fixed numbers. The small layer serves just for
        // measuring. A font must be loaded when this is called.
        return MeasureText(CreateLayer(QRect(0, 0, 10, 10)), *WatermarkFont(), line);
    }

    // The picture after the stage, 24-bit; the caller unloads it.
    FIBITMAP *Stamped(int width, int height, Rgb colour = Grey)
    {
        return WatermarkStage(SolidPicture(width, height, colour), width, height, run, job);
    }
};

TEST_F(WatermarkTest, BottomRightBlockKeepsItsOffsetsFromBothEdges)
{
    run.settings.WatermarkSettings.text = "Sample";
    FIBITMAP *picture = Stamped(800, 600);
    const QSize block = LineSize("Sample");
    // Makes sure there is a real block to place; an empty measurement would make the rectangle
    // below meaningless.
    ASSERT_GT(block.width(), 10);
    // Position and offsets are not set here: the test relies on the starting settings, bottom
    // right and 10 pixels. A block of 50 x 15 would start at 800 - 10 - 50 = 740 and 600 - 10 - 15
    // = 575.
    EXPECT_EQ(ChangedArea(picture, Grey),
              QRect(800 - 10 - block.width(), 600 - 10 - block.height(), block.width(), block.height()));
    FreeImage_Unload(picture);
}

TEST_F(WatermarkTest, PlainTextWritesOnlyItsTwoColours)
{
    WatermarkSettings &w = run.settings.WatermarkSettings;
    w.text = "Wq";
    w.textOpacity = 200;
    w.backOpacity = 60;
    w.textPadding = 3;
    const Layer layer = DrawTextWatermark(*WatermarkFont(), run, job);
    ASSERT_FALSE(IsNullLayer(layer));
    // Padding is added on both sides of the text, so 3 makes the layer 6 larger in each direction.
    EXPECT_EQ(layer.pixels.size(), LineSize("Wq") + QSize(6, 6));
    // The layer stores premultiplied pixels, so the expected colours are premultiplied too: white
    // at 200 becomes 200 in all four channels, and blue at 60 becomes blue 60 with alpha 60. A
    // glyph pixel replaces the background instead of blending with it, otherwise its alpha would
    // come out above 200.
    const QRgb front = qPremultiply(qRgba(255, 255, 255, 200));
    const QRgb back = qPremultiply(qRgba(0, 0, 255, 60));
    int fronts = 0, backs = 0;
    for (int y = 0; y < layer.pixels.height(); ++y)
        for (int x = 0; x < layer.pixels.width(); ++x) {
            const QRgb p = layer.pixels.pixel(x, y);
            ASSERT_TRUE(p == front || p == back) << x << "," << y;
            fronts += p == front;
            backs += p == back;
        }
    EXPECT_GT(fronts, 0);
    EXPECT_GT(backs, fronts);
}

TEST_F(WatermarkTest, TwoLinesAreStackedAndCentred)
{
    WatermarkSettings &w = run.settings.WatermarkSettings;
    // The line break placeholder is in capitals here and in small letters in other tests; both
    // must split the text.
    w.text = "ab%EOL%a much longer line";
    w.fontLeading = 4;
    w.textAlignment = TextAlignment::Center;
    const Layer layer = DrawTextWatermark(*WatermarkFont(), run, job);
    const QSize shortLine = LineSize("ab"), longLine = LineSize("a much longer line");
    // Both lines get the height of the taller one, and the leading is added once, between them.
    // With a line height of 14 the layer is 14 + 14 + 4 = 32 high and as wide as the longer line.
    const int lineHeight = std::max(shortLine.height(), longLine.height());
    ASSERT_EQ(layer.pixels.size(), QSize(longLine.width(), lineHeight + lineHeight + 4));

    // The white glyphs of the first line sit within its centred cell.
    const int cellX = int((longLine.width() - shortLine.width()) / 2.0 + 0.5);
    // Starts as a null rectangle, which a union ignores, so it grows to the bounding box of the
    // white pixels and stays null if there are none.
    QRect glyphs;
    for (int y = 0; y < lineHeight; ++y)
        for (int x = 0; x < layer.pixels.width(); ++x)
            if (layer.pixels.pixel(x, y) == qRgb(255, 255, 255))
                glyphs |= QRect(x, y, 1, 1);
    ASSERT_FALSE(glyphs.isNull());
    EXPECT_GE(glyphs.left(), cellX);
    EXPECT_LE(glyphs.right(), cellX + shortLine.width());
    // A left-aligned first line would start near 0, so this tells centring apart from no alignment
    // at all.
    EXPECT_GT(glyphs.left(), 10);
}

TEST_F(WatermarkTest, LinesOfSeveralLinesAreAtLeastTenPixels)
{
    WatermarkSettings &w = run.settings.WatermarkSettings;
    w.fontSize = 3;
    w.text = ".%eol%.";
    w.textPadding = 2;
    // The size is read when the font is loaded; without this call the font of 12 from SetUp would
    // still be in use.
    ASSERT_TRUE(LoadWatermarkFont(run.settings.WatermarkSettings));
    // The minimum can be seen only if the measured line is smaller than it.
    ASSERT_LT(LineSize(".").height(), 10);
    // Both lines are raised to 10 x 10 before the padding of 2 per side is added: 10 + 4 wide and
    // 10 + 10 + 4 high.
    EXPECT_EQ(DrawTextWatermark(*WatermarkFont(), run, job).pixels.size(), QSize(10 + 4, 20 + 4));
    // A single line has no minimum.
    w.text = ".";
    EXPECT_EQ(DrawTextWatermark(*WatermarkFont(), run, job).pixels.size(), LineSize(".") + QSize(4, 4));
}

TEST_F(WatermarkTest, AntialiasedTextBlendsBothLayersByTheirOpacities)
{
    WatermarkSettings &w = run.settings.WatermarkSettings;
    w.text = "Sample%eol%text";
    w.textAntialiasing = 1;
    w.backOpacity = 128;
    w.textOpacity = 255;
    const Layer layer = DrawTextWatermark(*WatermarkFont(), run, job);
    ASSERT_FALSE(IsNullLayer(layer));
    // The corner lies outside the glyphs, so it shows the background's own opacity.
    EXPECT_NEAR(qAlpha(layer.pixels.pixel(0, 0)), 128, 1);
    int softEdges = 0, opaqueText = 0;
    for (int y = 0; y < layer.pixels.height(); ++y)
        for (int x = 0; x < layer.pixels.width(); ++x) {
            // Undoing the premultiplication lets a fully covered text pixel be compared with plain
            // opaque white.
            const QRgb p = qUnpremultiply(layer.pixels.pixel(x, y));
            opaqueText += p == qRgba(255, 255, 255, 255);
            // Alpha between the bare background at 128 and full text at 255 occurs where a glyph
            // covers part of a pixel; half coverage gives about 192. The limits keep clear of both
            // ends so that rounding isn't counted as an edge.
            softEdges += qAlpha(p) > 130 && qAlpha(p) < 250;
        }
    EXPECT_GT(opaqueText, 0);
    EXPECT_GT(softEdges, 0);
}

TEST_F(WatermarkTest, AlignLineXFollowsTheAlignment)
{
    run.settings.WatermarkSettings.textPadding = 4;
    struct Case { TextAlignment alignment; int lineWidth, layerWidth, x; };
    // Padding of 4 counts for left, x = 4, and right, 100 - 30 - 4 = 66, but not for centre, (100
    // - 30) / 2 = 35. A line wider than its layer gets a negative x, so it overhangs equally on
    // both sides. An unknown alignment starts at 0 without padding.
    const Case cases[] = {
        {TextAlignment::Left, 30, 100, 4},
        {TextAlignment::Center, 30, 100, 35},
        {TextAlignment::Center, 31, 100, 35},   // 34.5 rounds away from zero
        {TextAlignment::Center, 120, 100, -10},
        {TextAlignment::Right, 30, 100, 66},
        {TextAlignment(7), 30, 100, 0},
    };
    for (const Case &c : cases) {
        run.settings.WatermarkSettings.textAlignment = c.alignment;
        EXPECT_EQ(AlignLineX(c.lineWidth, c.layerWidth, run), c.x) << int(c.alignment) << " " << c.lineWidth;
    }
}

TEST_F(WatermarkTest, PlaceWatermarkCoversNinePositionsOffsetsAndTheFrame)
{
    // x and y are the expected top-left corner of the watermark; frame says whether the solid
    // frame is switched on for the case.
    struct Case { WatermarkPosition position; bool frame; int x, y; };
    // Picture 200 x 100, watermark 40 x 20, offsets 7 and 5; frame 20 on every side.
    const Case cases[] = {
        {WatermarkPosition::TopLeft, false, 7, 5},
        {WatermarkPosition::TopCenter, false, 80, 5},
        {WatermarkPosition::TopRight, false, 153, 5},
        {WatermarkPosition::MiddleLeft, false, 7, 40},
        {WatermarkPosition::MiddleCenter, false, 80, 40},
        {WatermarkPosition::MiddleRight, false, 153, 40},
        {WatermarkPosition::BottomLeft, false, 7, 75},
        {WatermarkPosition::BottomCenter, false, 80, 75},
        {WatermarkPosition::BottomRight, false, 153, 75},
        {WatermarkPosition(9), false, 0, 0},
        {WatermarkPosition::TopLeft, true, 27, 25},
        {WatermarkPosition::MiddleCenter, true, 80, 40},
        {WatermarkPosition::BottomRight, true, 133, 55},
        {WatermarkPosition(9), true, 20, 20},
    };
    WatermarkSettings &w = run.settings.WatermarkSettings;
    w.textXOffset = 7;
    w.textYOffset = 5;
    w.textBoundary = WatermarkBoundary::Frame;
    FrameSettings &f = run.settings.FrameSettings;
    // The widths stay set for all cases and count only while doFrame is Solid. Bottom right gives
    // 200 - 40 - 7 = 153 without the frame and 133 with it. Centred axes ignore their offset, and
    // equal frame sides don't move them. An unknown position goes to the start of the area, 0 or
    // 20, without offsets.
    f.solidLeft = f.solidRight = f.solidTop = f.solidBottom = 20;
    for (const Case &c : cases) {
        w.textPosition = c.position;
        f.doFrame = c.frame ? DoFrame::Solid : DoFrame::None;
        EXPECT_EQ(PlaceWatermark(200, 100, 40, 20, run), QPoint(c.x, c.y)) << int(c.position) << c.frame;
    }
    // The image kind uses its own settings; centre with odd room truncates.
    w.doWatermark = DoWatermark::Image;
    // 201 - 40 leaves 161, and half of that, 80.5, becomes 80; likewise 40.5 becomes 40.
    w.imagePosition = WatermarkPosition::MiddleCenter;
    w.imageBoundary = WatermarkBoundary::Image;
    EXPECT_EQ(PlaceWatermark(201, 101, 40, 20, run), QPoint(80, 40));
    w.imagePosition = WatermarkPosition::BottomRight;
    // The negative offset moves the mark right, 200 - 40 + 3 = 163, and the untouched y offset of
    // 10 gives 100 - 20 - 10 = 70. The last case of the loop left the solid frame on, so this also
    // shows that the Image boundary ignores it; counting the frame would give 143 and 50.
    w.imageXOffset = -3;
    EXPECT_EQ(PlaceWatermark(200, 100, 40, 20, run), QPoint(163, 70));
}

TEST_F(WatermarkTest, FrameBoundaryStartsATopLeftWatermarkInsideTheFrame)
{
    WatermarkSettings &w = run.settings.WatermarkSettings;
    w.text = "Inside";
    w.textPosition = WatermarkPosition::TopLeft;
    w.textXOffset = w.textYOffset = 0;
    w.textBoundary = WatermarkBoundary::Frame;
    FrameSettings &f = run.settings.FrameSettings;
    f.doFrame = DoFrame::Solid;
    f.solidLeft = f.solidRight = f.solidTop = f.solidBottom = 20;
    FIBITMAP *picture = Stamped(300, 200);
    // The stage leaves the frame itself undrawn, so the first changed pixel belongs to the
    // watermark. With offsets of 0 it sits right at the inner corner of the 20 pixel frame.
    EXPECT_EQ(ChangedArea(picture, Grey).topLeft(), QPoint(20, 20));
    FreeImage_Unload(picture);
}

TEST_F(WatermarkTest, ClipKeepsTheLeftPartWithinThePictureLessTheOffset)
{
    FIBITMAP *wide = FreeImage_Allocate(1000, 30, 32);
    BYTE *bottomRow = FreeImage_GetScanLine(wide, 0);
    bottomRow[FI_RGBA_RED] = 200;   // bottom-left pixel marks the kept side
    FIBITMAP *clipped = ClipWatermark(wide, 800, 600, run);
    ASSERT_NE(clipped, nullptr);
    // The starting x offset of 10 is taken off the picture's width, 800 - 10 = 790. The height of
    // 30 fits and stays.
    EXPECT_EQ(FreeImage_GetWidth(clipped), 790u);
    EXPECT_EQ(FreeImage_GetHeight(clipped), 30u);
    EXPECT_EQ(Pixel32At(clipped, 0, 29)[0], 200);
    FreeImage_Unload(clipped);

    // Inside a frame the room shrinks; nothing left means no watermark.
    run.settings.FrameSettings.doFrame = DoFrame::Solid;
    // Top and bottom together use up the whole height of 600, so no rows remain for the mark.
    run.settings.FrameSettings.solidTop = 300;
    run.settings.FrameSettings.solidBottom = 300;
    run.settings.WatermarkSettings.textBoundary = WatermarkBoundary::Frame;
    // The bitmap is passed without keeping a pointer, so it belongs to ClipWatermark even when the
    // answer is null.
    EXPECT_EQ(ClipWatermark(FreeImage_Allocate(50, 30, 32), 800, 600, run), nullptr);
}

TEST_F(WatermarkTest, TextWiderThanThePictureIsCropped)
{
    WatermarkSettings &w = run.settings.WatermarkSettings;
    w.text = "A rather long watermark text";
    w.textPosition = WatermarkPosition::TopLeft;
    w.textXOffset = 4;
    w.textYOffset = 2;
    FIBITMAP *picture = Stamped(60, 40);
    // From x = 4 a picture 60 wide has 56 columns left, and the text fills them all. The height is
    // that of a full line because it fits below y = 2.
    EXPECT_EQ(ChangedArea(picture, Grey), QRect(4, 2, 56, LineSize(w.text).height()));
    FreeImage_Unload(picture);
}

TEST_F(WatermarkTest, RotationLeavesTheUncoveredCornersTransparent)
{
    WatermarkSettings &w = run.settings.WatermarkSettings;
    w.text = "Rotated";
    w.textRotation = 45;
    w.textPosition = WatermarkPosition::TopLeft;
    w.textXOffset = w.textYOffset = 0;
    FIBITMAP *picture = Stamped(300, 300);
    const QRect changed = ChangedArea(picture, Grey);
    const QSize block = LineSize("Rotated");
    // The turned block's box starts at the corner and is wider and taller than the block.
    EXPECT_LE(changed.left(), 1);
    EXPECT_LE(changed.top(), 1);
    // At 45 degrees both sides of the box are about 0.7 times the block's width plus height. A 50
    // x 15 block gives about 46, more than twice its height and more than half its width, so an
    // unturned block would fail here.
    EXPECT_GT(changed.height(), block.height() * 2);
    EXPECT_GT(changed.width(), block.width() / 2);
    // The box is larger than the turned block, and its corners must let the picture through
    // instead of showing the blue background colour.
    EXPECT_EQ(PixelAt(picture, 0, 0), Grey);
    EXPECT_EQ(PixelAt(picture, changed.right(), changed.bottom()), Grey);
    EXPECT_NE(PixelAt(picture, changed.center().x(), changed.center().y()), Grey);
    FreeImage_Unload(picture);
}

TEST_F(WatermarkTest, SizeAndDepthPlaceholdersShowTheFileBeingConverted)
{
    run.job.conversionType = "jpg";
    run.job.autoBpp = 1;
    // Differs from the expected 24, so a watermark that showed the input depth in place of the
    // output depth for jpg would fail.
    job.inputBpp = 16;
    struct Case { const char *text, *literal; };
    const Case cases[] = {{"%WIDTH%x%height%", "321x123"}, {"%bpp% bits", "24 bits"}};
    for (const Case &c : cases) {
        // Values a previous file would have left.
        job.resultWidth = job.resultHeight = job.outputBpp = 1;
        // Text drawn from placeholders is compared with the same text written out. Both go through
        // the same drawing, so equal pixels mean equal expansion, whatever the font looks like.
        run.settings.WatermarkSettings.text = c.text;
        FIBITMAP *expanded = Stamped(321, 123);
        run.settings.WatermarkSettings.text = c.literal;
        FIBITMAP *literal = Stamped(321, 123);
        EXPECT_TRUE(SamePixels(expanded, literal)) << c.text;
        // Two pictures without any watermark would be equal too, so the mark must really be there.
        EXPECT_FALSE(ChangedArea(literal, Grey).isNull());
        FreeImage_Unload(expanded);
        FreeImage_Unload(literal);
    }
}

TEST_F(WatermarkTest, ExpansionReplacesPlaceholdersInAnyCaseOnly)
{
    // The name has two dots to show that only the last part, .tga, is dropped.
    job.inputPath = "/pictures/Photo.Final.tga";
    job.fileCounter = 7;
    struct Case { const char *text, *expanded; };
    // The counter is padded to five digits, 7 to 00007. Expansion leaves %eol% in place, since it
    // marks a line break for the layout, and unknown names and a lone percent sign stay as
    // written.
    const Case cases[] = {
        {"Copy %FileName% no. %n%", "Copy Photo.Final no. 00007"},
        {"100% Sure %eol% Next", "100% Sure %eol% Next"},
        {"%unknown% and %N%", "%unknown% and 00007"},
        {"", ""},
    };
    for (const Case &c : cases) {
        run.settings.WatermarkSettings.text = c.text;
        EXPECT_EQ(ExpandWatermarkText(run, job), c.expanded) << c.text;
    }
}

TEST_F(WatermarkTest, NoFontOrNoWatermarkLeavesThePicture)
{
    // Without a font the stage must still return a picture that can be used, with no mark on it.
    FreeWatermarkFont();
    FIBITMAP *picture = Stamped(50, 40);
    EXPECT_EQ(FreeImage_GetBPP(picture), 24u);
    EXPECT_TRUE(ChangedArea(picture, Grey).isNull());
    FreeImage_Unload(picture);

    run.settings.WatermarkSettings.doWatermark = DoWatermark::None;
    FIBITMAP *given = SolidPicture(8, 8, Grey, true);
    // With the watermark switched off the same bitmap comes back, still with 8 bits.
    EXPECT_EQ(WatermarkStage(given, 8, 8, run, job), given);
    EXPECT_EQ(FreeImage_GetBPP(given), 8u);
    FreeImage_Unload(given);
}

TEST_F(WatermarkTest, AwkwardGeometryNeverBreaksThePicture)
{
    // Whatever does not fit, or cannot be drawn, leaves the picture as it was.
    struct Case {
        // offset is used for both axes. unchanged tells whether the picture must come out
        // untouched, and it holds for both positions tried below.
        const char *name; int fontSize, offset, rotation, padding, leading; const char *text; bool unchanged;
    };
    // The extreme integers would overflow in plain int sums such as twice the padding. For the
    // turn by 30 degrees, the part kept after clipping is an uncovered, transparent corner, so
    // nothing shows. Empty text draws nothing by itself, but a padding of 3 still makes a small
    // block of background.
    const Case cases[] = {
        {"negative offset", 12, -5, 0, 0, 0, "Text", true},
        {"rotation larger than the picture", 40, 0, 90, 0, 0, "Broad text", false},
        {"rotation uncovering the kept corner", 40, 0, 30, 0, 0, "Broad text", true},
        {"huge font", 100000, 10, 0, 0, 0, "Text", true},
        {"font at the text engine's limit", 24000, 10, 0, 0, 0, "Text", true},
        {"empty text", 12, 10, 0, 0, 0, "", true},
        {"empty text with padding", 12, 0, 0, 3, 0, "", false},
        {"huge padding", 12, 10, 0, INT_MAX, 0, "Text", true},
        {"negative padding", 12, 10, 0, -40, 0, "Text", true},
        {"huge leading", 12, 10, 0, 0, INT_MAX, "a%eol%b", true},
        {"negative leading", 12, 10, 0, 0, INT_MIN, "a%eol%b", true},
        {"huge offset", 12, INT_MIN, 0, 0, 0, "Text", true},
    };
    WatermarkSettings &w = run.settings.WatermarkSettings;
    for (const Case &c : cases) {
        w.fontSize = c.fontSize;
        // Loading must succeed even for size 100000, so such a font is turned down later, when the
        // text is drawn.
        ASSERT_TRUE(LoadWatermarkFont(run.settings.WatermarkSettings));
        w.textXOffset = w.textYOffset = c.offset;
        w.textRotation = c.rotation;
        w.textPadding = c.padding;
        w.fontLeading = c.leading;
        w.text = c.text;
        // The two corners count their offsets from opposite edges, so a bad offset is tried in
        // both directions.
        for (WatermarkPosition position : {WatermarkPosition::TopLeft, WatermarkPosition::BottomRight}) {
            w.textPosition = position;
            FIBITMAP *picture = Stamped(40, 30);
            ASSERT_NE(picture, nullptr) << c.name;
            EXPECT_EQ(FreeImage_GetWidth(picture), 40u) << c.name;
            EXPECT_EQ(ChangedArea(picture, Grey).isNull(), c.unchanged) << c.name << " at " << int(position);
            FreeImage_Unload(picture);
        }
    }
}

// Fixture for image watermarks. It needs no font; its logos are written to a temporary folder that
// is removed together with the fixture.
class ImageWatermarkTest : public DrawingStageTest {
protected:
    void SetUp() override
    {
        DrawingStageTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        WatermarkSettings &w = run.settings.WatermarkSettings;
        w.doWatermark = DoWatermark::Image;
        w.imagePosition = WatermarkPosition::TopLeft;
        // The two offsets differ, so swapped axes would show in the area checks.
        w.imageXOffset = 3;
        w.imageYOffset = 2;
        w.image = Logo("logo.png", qRgba(255, 0, 0, 255));
    }

    // A 12 x 8 logo of one colour written in the format its name gives.
    QString Logo(const QString &name, QRgb colour)
    {
        QImage logo(12, 8, QImage::Format_ARGB32);
        logo.fill(colour);
        const QString path = folder.filePath(name);
        // Not an ASSERT, because GoogleTest's fatal checks return without a value and can't be
        // used in a function that returns a QString.
        EXPECT_TRUE(logo.save(path));
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(ImageWatermarkTest, LogoIsDrawnInItsColoursOrInGrey)
{
    // JPEG is lossy, so its colours get a tolerance; the other formats must match exactly.
    struct Case { const char *file; bool greyscale; Rgb colour; int tolerance; };
    const Case cases[] = {
        {"logo.png", false, {255, 0, 0}, 0},
        {"logo.png", true, {76, 76, 76}, 0},    // (77 * 255) >> 8
        {"logo.bmp", true, {76, 76, 76}, 0},
        {"logo.jpg", false, {255, 0, 0}, 8},
    };
    for (const Case &c : cases) {
        run.settings.WatermarkSettings.image = Logo(c.file, qRgba(255, 0, 0, 255));
        run.settings.WatermarkSettings.imageGreyscale = c.greyscale;
        FIBITMAP *picture = WatermarkStage(SolidPicture(40, 30, Blue), 40, 30, run, job);
        // The area is the full 12 x 8 logo at offsets 3 and 2, in colour and in grey alike.
        EXPECT_EQ(ChangedArea(picture, Blue), QRect(3, 2, 12, 8)) << c.file;
        // Lies well inside the logo, which covers x from 3 to 14 and y from 2 to 9, so edge
        // effects don't touch it.
        const Rgb p = PixelAt(picture, 8, 5);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p[i], c.colour[i], c.tolerance) << c.file << " channel " << i;
        FreeImage_Unload(picture);
    }
}

TEST_F(ImageWatermarkTest, OpacityBlendsTheLogoAndZeroLeavesThePicture)
{
    run.settings.WatermarkSettings.imageOpacity = 0;
    for (const char *file : {"logo.png", "logo.bmp"}) {
        run.settings.WatermarkSettings.image = Logo(file, qRgba(255, 0, 0, 255));
        FIBITMAP *picture = WatermarkStage(SolidPicture(40, 30, Blue), 40, 30, run, job);
        EXPECT_TRUE(ChangedArea(picture, Blue).isNull()) << file;
        FreeImage_Unload(picture);
    }
    // The logo is still logo.bmp, the last one of the loop. Red becomes 255 * 128 / 255 = 128 and
    // the remaining 127 parts are the blue of the picture.
    run.settings.WatermarkSettings.imageOpacity = 128;
    FIBITMAP *picture = WatermarkStage(SolidPicture(40, 30, Blue), 40, 30, run, job);
    const Rgb p = PixelAt(picture, 8, 5);
    EXPECT_NEAR(p[0], 128, 3);
    EXPECT_NEAR(p[2], 127, 3);
    FreeImage_Unload(picture);
}

TEST_F(ImageWatermarkTest, LogoAlphaIsKept)
{
    // The pixels are red but have alpha 0, so a reader or blend that dropped the alpha would leave
    // a red rectangle.
    run.settings.WatermarkSettings.image = Logo("clear.png", qRgba(255, 0, 0, 0));
    FIBITMAP *picture = WatermarkStage(SolidPicture(40, 30, Blue), 40, 30, run, job);
    EXPECT_TRUE(ChangedArea(picture, Blue).isNull());
    FreeImage_Unload(picture);
}

TEST_F(ImageWatermarkTest, MissingFileLeavesThePictureWidened)
{
    run.settings.WatermarkSettings.image = folder.filePath("missing.png");
    // The 8-bit picture comes back with 24 bits although nothing is drawn, unlike the case of a
    // watermark that is switched off.
    FIBITMAP *picture = WatermarkStage(SolidPicture(10, 10, Grey, true), 10, 10, run, job);
    EXPECT_EQ(FreeImage_GetBPP(picture), 24u);
    EXPECT_TRUE(ChangedArea(picture, Grey).isNull());
    FreeImage_Unload(picture);
}

} // namespace

TEST_F(ImageWatermarkTest, ARunsSharedWatermarkDrawsAsEachFilesOwnAndStaysAsItWas)
{
    // The cases include the steps that reshape the watermark, where a shared bitmap could be
    // altered by mistake. In the 9 x 6 picture, offsets of 3 and 2 leave room for only 6 x 4 of
    // the 12 x 8 logo.
    const struct {
        const char *title;
        int width, height, rotation;
    } cases[] = {{"whole", 40, 30, 0}, {"cropped by the picture", 9, 6, 0}, {"rotated", 40, 30, 30}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        run.settings.WatermarkSettings.imageRotation = c.rotation;
        // Empties the shared image so that the next call makes its own. Without this, later cases
        // would compare the shared image of the case before.
        run.watermarkImage.reset();
        FIBITMAP *own = WatermarkStage(SolidPicture(c.width, c.height, Blue), c.width, c.height, run, job);
        // The run owns the image and unloads it through this deleter. It is made after the
        // rotation is set, so both ways of drawing work from the same settings.
        run.watermarkImage.reset(MakeRunImageWatermark(run), FreeImage_Unload);
        ASSERT_NE(run.watermarkImage, nullptr);
        // Later files draw from the same image, so the stage may neither change nor free it; the
        // copy shows whether it did.
        FIBITMAP *before = FreeImage_Clone(run.watermarkImage.get());
        FIBITMAP *shared = WatermarkStage(SolidPicture(c.width, c.height, Blue), c.width, c.height, run, job);
        EXPECT_EQ(BitmapDifference(own, shared), "");
        EXPECT_EQ(BitmapDifference(before, run.watermarkImage.get()), "");
        FreeImage_Unload(own);
        FreeImage_Unload(shared);
        FreeImage_Unload(before);
    }
    run.watermarkImage.reset();
}
