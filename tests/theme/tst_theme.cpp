/*
 * Checks the theme layer from palette data up to painted pictures: palette lookup, the light and
 * dark role sets, the controller that turns settings into colours, tile states, logo and glow
 * images, font loading and text contrast. Each test builds its own objects, so no state is handed
 * from one test to the next. Expected values come either as literal colours and sizes or from a
 * formula worked out beside the check. Where a test has a table, a slot with the same name plus
 * "_data" fills the rows and the test runs once per row. One test opens a real window through
 * QuickScene; the others call the classes directly.
 */
#include "app/bundled_fonts.h"
#include "services/settings/settings.h"
#include "support/quick_scene.h"
#include "ui/app_palette.h"
#include "ui/colour_contrast.h"
#include "ui/crown_tint.h"
#include "ui/focus_tile_look.h"
#include "ui/glow_art.h"
#include "ui/logo_art.h"
#include "ui/logo_image_provider.h"
#include "ui/system_appearance.h"
#include "ui/theme_colors.h"
#include "ui/theme_controller.h"
#include "ui/theme_data.h"
#include "ui/word_mark_art.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Keeps the top byte as alpha, which QColor's own constructor from a QRgb ignores. The shadow
// colours rely on it: 0x8A000000 must stay black at alpha 138, not become opaque black.
QColor argb(QRgb value) {
    return QColor::fromRgba(value);
}

} // namespace

// Qt Test calls the private slots as tests, apart from the "_data" ones, which it pairs by name.
// Renaming a test without its "_data" slot leaves QFETCH with no row to read.
class TestTheme : public QObject {
    Q_OBJECT

private slots:
    void palettesInOrder() {
        QStringList ids;
        for (const AppPalette& palette : AppPalette::all())
            ids << palette.id;
        // Compares the whole list, so adding, dropping or moving a palette fails here as well as
        // renaming one.
        QCOMPARE(ids, QStringList({"gold", "blue", "ruby", "emerald", "purple", "silver"}));
        const AppPalette& blue = AppPalette::byId("blue");
        QCOMPARE(blue.nameEn, QString("Ocean Blue"));
        QCOMPARE(blue.name("ar"), QString("أزرق"));
        QCOMPARE(blue.name("en"), QString("Ocean Blue"));
        QCOMPARE(blue.accent, argb(0xFF4FA3FF));
        QCOMPARE(blue.deep, argb(0xFF0B1A33));
        QCOMPARE(blue.accentDeep, argb(0xFF1E4F9C));
    }

    // Each row is an id that matches no palette. The last one differs from a real id only by its
    // capital letter, so it fixes that the lookup is exact.
    void unknownPaletteIsGold_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << "";
        QTest::newRow("unknown") << "teal";
        QTest::newRow("case matters") << "Gold";
    }

    void unknownPaletteIsGold() {
        QFETCH(QString, id);
        QCOMPARE(AppPalette::byId(id).id, QString("gold"));
    }

    void accentLightIs45PercentToWhite() {
        // Gold 0xD9A93E: 217 → 234.1, 169 → 207.7, 62 → 148.85.
        QCOMPARE(AppPalette::byId("gold").accentLight(), QColor(234, 208, 149));
        // Half a step of tolerance admits just the nearest 8-bit value, whatever the palette.
        // Blue's red channel is 79, and 79 + 0.45 × 176 = 158.2, so only 158 passes.
        for (const AppPalette& palette : AppPalette::all()) {
            const QColor a = palette.accent, l = palette.accentLight();
            QVERIFY(qAbs(l.red() - (a.red() + 0.45 * (255 - a.red()))) <= 0.5);
            QVERIFY(qAbs(l.green() - (a.green() + 0.45 * (255 - a.green()))) <= 0.5);
            QVERIFY(qAbs(l.blue() - (a.blue() + 0.45 * (255 - a.blue()))) <= 0.5);
            QCOMPARE(l.alpha(), 255);
        }
    }

    void buildThemeReplacesTheRoles() {
        const AppPalette& ruby = AppPalette::byId("ruby");
        const ThemeData dark = buildTheme(ruby, true);
        // Leaving out the second argument asks for the light theme, as the next check confirms.
        const ThemeData light = buildTheme(ruby);
        QVERIFY(dark.dark && !light.dark);
        // The pair swaps between appearances: dark fills with the light accent and writes in
        // near-black, light fills with near-black and writes in the light accent. Changing one
        // side alone would put text on a fill of its own colour.
        QCOMPARE(dark.primary, ruby.accentLight());
        QCOMPARE(dark.onPrimary, argb(0xFF1D1B16));
        QCOMPARE(light.primary, argb(0xFF1D1B16));
        QCOMPARE(light.onPrimary, ruby.accentLight());
        QCOMPARE(dark.secondary, ruby.accent);
        QCOMPARE(dark.surface, argb(0xFF1C1D21));
        QCOMPARE(light.surface, argb(0xFFFFFFFF));
        QCOMPARE(dark.onSurface, argb(0xFFF2EFE8));
        QCOMPARE(light.bg, argb(0xFFF6F3EC));
        QCOMPARE(dark.bg, argb(0xFF111214));
        QCOMPARE(light.chip, argb(0xFFF1EDE4));
        QCOMPARE(dark.muted, argb(0xFFA39C8B));
        // The light one is darkened just enough to be read on the light surfaces.
        QCOMPARE(light.muted,
                 ColourContrast::readable(argb(0xFF8B8473), {light.bg, light.card, light.chip}));
        QCOMPARE(dark.line, argb(0xFF2E2F35));
        QCOMPARE(dark.okGreen, argb(0xFF2BB38A));
        QCOMPARE(dark.shadow, argb(0x8A000000));
        QCOMPARE(light.shadow, argb(0x14000000));
        // The focus role is the accent made translucent. rgb() drops the alpha, so colour and
        // opacity are compared apart; 64 of 255 is about 25 %.
        QCOMPARE(dark.focus.rgb(), ruby.accent.rgb());
        QCOMPARE(dark.focus.alpha(), 64);
        QCOMPARE(Xt::of(dark), Xt(ruby, true));
        QCOMPARE(Xt::of(light).accentLight, ruby.accentLight());
    }

    // A default-built ThemeData was never given a palette, so gold's accents are expected while
    // the dark flag is still taken from the theme. Flipping the flag on the same object shows that
    // it is read again at each call.
    void themeWithoutXtFallsBackToGold() {
        ThemeData foreign;
        foreign.dark = true;
        const Xt xt = Xt::of(foreign);
        QCOMPARE(xt.accent, argb(0xFFD9A93E));
        QCOMPARE(xt.accentLight, AppPalette::byId("gold").accentLight());
        QVERIFY(xt.dark);
        foreign.dark = false;
        QVERIFY(!Xt::of(foreign).dark);
    }

    // The fixed appearances are paired with the opposite system setting, so a result taken from
    // the system by mistake would fail. Only "system" lets systemDark decide.
    void appearancePicksTheTheme_data() {
        QTest::addColumn<QString>("appearance");
        QTest::addColumn<bool>("systemDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << "dark" << false << true;
        QTest::newRow("light") << "light" << true << false;
        QTest::newRow("system dark") << "system" << true << true;
        QTest::newRow("system light") << "system" << false << false;
        QTest::newRow("anything else is light") << "sepia" << true << false;
    }

    void appearancePicksTheTheme() {
        QFETCH(QString, appearance);
        QFETCH(bool, systemDark);
        QFETCH(bool, dark);
        QCOMPARE(ThemeController::isDark(appearance, systemDark), dark);
    }

    // The settings and the system object are declared before the controller that gets pointers to
    // them, so they are destroyed after it.
    void controllerFollowsTheSettings() {
        Settings settings;
        SystemAppearance system;
        ThemeController theme(&settings, &system);
        QCOMPARE(theme.palette().id, QString("gold"));
        QVERIFY(!theme.dark());
        QCOMPARE(theme.bg(), argb(0xFFF6F3EC));

        // The spy starts after the checks of the initial state and is never cleared, so the counts
        // below are running totals: 1 after the appearance, 2 after emerald, 3 at the end.
        QSignalSpy spy(&theme, &ThemeController::changed);
        settings.setAppearance("dark");
        QCOMPARE(spy.count(), 1);
        QVERIFY(theme.dark());
        QCOMPARE(theme.bg(), argb(0xFF111214));
        QCOMPARE(theme.card(), theme.darkTheme().card);

        settings.setPalette("emerald");
        QCOMPARE(spy.count(), 2);
        QCOMPARE(theme.accent(), argb(0xFF2FD39A));
        // The light theme must take the new palette even while the dark one is showing, or a later
        // switch of appearance would bring back the old accent.
        QCOMPARE(theme.lightTheme().xt.accent, argb(0xFF2FD39A));

        // Going from emerald to an unknown id still changes what is shown, so it accounts for the
        // third signal. The language change after it must add none.
        settings.setPalette("nonsense"); // shows gold
        QCOMPARE(theme.palette().id, QString("gold"));
        settings.setLanguage("en"); // not a theme matter
        QCOMPARE(spy.count(), 3);
    }

    void goldCrownIsTheLogoAsDrawn() {
        LogoImageProvider provider;
        QSize size;
        // A width of 0 leaves that side open, so only the height is asked for and only the height
        // is checked in the reported size.
        const QImage gold = provider.requestImage("crown/gold", &size, QSize(0, 120));
        QCOMPARE(size.height(), 120);
        QCOMPARE(gold, LogoArt::render(QSize(0, 120)));
        // An unknown palette and the plain "logo" address both give the same pixels as gold. The
        // silver check then proves that the palette part of the address has an effect at all.
        QCOMPARE(provider.requestImage("crown/unknown", &size, QSize(0, 120)), gold);
        QCOMPARE(provider.requestImage("logo", &size, QSize(0, 120)), gold);
        QVERIFY(provider.requestImage("crown/silver", &size, QSize(0, 120)) != gold);
    }

    void crownTintMatrix() {
        // ARGB32 stores colour and alpha separately, not premultiplied, so the half-transparent
        // pixel keeps its exact 200, 100 and 40 as input.
        QImage source(2, 1, QImage::Format_ARGB32);
        source.setPixel(0, 0, qRgba(200, 100, 40, 128));
        source.setPixel(1, 0, qRgba(255, 255, 255, 255));
        const QColor tint = AppPalette::byId("silver").accentLight();
        const QImage out = CrownTint::apply(source, tint);

        // The pixel is first reduced to one brightness and the tint is then scaled by it. The
        // products are 75, 73.75 and 5.5, together 154.25. The weights add up to 1.25, not 1, so
        // bright pixels are lifted.
        const double level = 0.375 * 200 + 0.7375 * 100 + 0.1375 * 40; // 153.25
        const QRgb p = out.pixel(0, 0);
        QCOMPARE(qRed(p), qRound(tint.redF() * level));
        QCOMPARE(qGreen(p), qRound(tint.greenF() * level));
        QCOMPARE(qBlue(p), qRound(tint.blueF() * level));
        // Alpha must pass through untouched, or the soft edges of the crown would change with the
        // palette.
        QCOMPARE(qAlpha(p), 128);
        // White reaches 1.25 × the tint: clamped at full.
        QCOMPARE(out.pixel(1, 0), qRgba(255, 255, 255, 255));
    }

    void brandMarkFallsBackToTheEmblem() {
        QuickScene s;
        // The QuickScene constructor has already called registerWith on this engine, which has to
        // come before the scene is compiled. If the text does not compile, load logs the errors
        // and returns false, so the items below are not looked up.
        QVERIFY(s.load(R"(
import QtQuick
import Ombrix
Row {
    BrandMark { objectName: "plain"; size: 40 }
    BrandMark { objectName: "broken"; size: 40; brandLogo: "qrc:/nonexistent/logo.png" }
}
)"));
        QQuickItem* plain = s.item("plain");
        QCOMPARE(plain->property("showsReseller").toBool(), false);
        QCOMPARE(plain->height(), 40.0);
        // Polls instead of reading once, since the mark may need some turns of the event loop to
        // give up a picture that cannot be loaded.
        QTRY_COMPARE(s.item("broken")->property("showsReseller").toBool(), false);
    }

    void tileLook_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("gradient");
        // A QVariant can be empty, which keeps "no colour of its own" apart from "transparent".
        // The two are expected to give different backgrounds and shadows.
        QTest::addColumn<QVariant>("color");
        QTest::addColumn<bool>("outlined");
        QTest::addColumn<bool>("flat");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("borderWidth");
        QTest::addColumn<bool>("shadow");

        const AppPalette& gold = AppPalette::byId("gold");
        const QColor night = argb(0xFF1D1B16), fgDark = argb(0xFFF2EFE8), fgLight = night;
        const QColor cardDark = argb(0xFF1C1D21), white = argb(0xFFFFFFFF);
        const QVariant none;
        // dark, selected, gradient, color, outlined, flat, focused
        QTest::newRow("plain light") << false << false << false << none << false << false << false
                                     << fgLight << white << 0.0 << true;
        QTest::newRow("plain dark, focused") << true << false << false << none << false << false
                                             << true << fgDark << cardDark << 3.0 << true;
        QTest::newRow("own colour, outlined")
            << false << false << false << QVariant(QColor("#336699")) << true << false << false
            << fgLight << QColor("#336699") << 1.4 << true;
        // Focus wins over the outline: the border is the 3.0 ring, not the 1.4 outline of the row
        // above.
        QTest::newRow("outlined and focused: the ring")
            << false << false << false << none << true << false << true << fgLight << white << 3.0
            << true;
        // A selected tile uses the same swapped pair as the theme's primary roles: near-black on
        // the light accent when dark, the reverse when light.
        QTest::newRow("selected dark") << true << true << false << none << false << false << false
                                       << night << gold.accentLight() << 0.0 << true;
        QTest::newRow("selected light, focused")
            << false << true << false << none << false << false << true << gold.accentLight()
            << night << 3.0 << true;
        // The background is reported as transparent although the tile is selected and has a red
        // colour, so the gradient has the first say. Unlike a tile whose own colour is
        // transparent, this one still casts a shadow.
        QTest::newRow("gradient ignores colour and selection")
            << true << true << true << QVariant(QColor("red")) << false << false << false << night
            << QColor(Qt::transparent) << 0.0 << true;
        QTest::newRow("flat never casts a shadow")
            << false << false << false << none << false << true << true << fgLight << white << 3.0
            << false;
        // The focus ring stays at 3.0 even though there is no shadow, so the two are decided
        // separately.
        QTest::newRow("transparent casts none")
            << true << false << false << QVariant(QColor(Qt::transparent)) << false << false << true
            << fgDark << QColor(Qt::transparent) << 3.0 << false;
    }

    void tileLook() {
        QFETCH(bool, dark);
        QFETCH(bool, selected);
        QFETCH(bool, gradient);
        QFETCH(QVariant, color);
        QFETCH(bool, outlined);
        QFETCH(bool, flat);
        QFETCH(bool, focused);
        const AppPalette& gold = AppPalette::byId("gold");

        FocusTileLook look;
        // setProperty goes by name, and a name the class doesn't declare merely becomes a dynamic
        // property on the object. After renaming a property, change it here too, or the look
        // silently keeps its default.
        look.setProperty("dark", dark);
        look.setProperty("accent", gold.accent);
        look.setProperty("accentLight", gold.accentLight());
        look.setProperty("color", color);
        look.setProperty("hasGradient", gradient);
        look.setProperty("selected", selected);
        look.setProperty("outlined", outlined);
        look.setProperty("flat", flat);
        look.setProperty("focused", focused);

        // QTEST compares with the column of that name in the current row, so those expected values
        // need no QFETCH.
        QTEST(look.foreground(), "foreground");
        QTEST(look.background(), "background");
        QTEST(look.borderWidth(), "borderWidth");
        QTEST(look.hasShadow(), "shadow");
        // Blur and shadow colour are checked here even for rows whose hasShadow is false; they
        // depend on focus and appearance alone. 35 % of 255 is 89.25, hence 89.
        if (focused) {
            QCOMPARE(look.borderColor(), gold.accent); // the ring is the accent, selected or not
            QCOMPARE(look.shadowBlur(), 18.0);
            QCOMPARE(look.shadowColor().rgb(), gold.accent.rgb());
            QCOMPARE(look.shadowColor().alpha(), 89); // 35 %
        } else {
            QCOMPARE(look.shadowBlur(), 12.0);
            QCOMPARE(look.shadowColor(), dark ? argb(0x8A000000) : argb(0x14000000));
        }
        // The percentages are rounded to 8-bit alpha: 0.15 × 255 = 38.25 gives 38, and 0.04 × 255
        // = 10.2 gives 10.
        QCOMPARE(look.splashColor().alpha(), 38); // 15 %
        QCOMPARE(look.hoverColor().alpha(), 10);  // 4 %
    }
    // The program's own fonts load from its folders; files that are no fonts, or too many or
    // too large, are left out without stopping the rest. Emoji always have a family to fall to.
    void bundledFontsAndFallbacks() {
        QTemporaryDir dir;
        const QString fonts = "/usr/share/fonts/truetype/noto/";
        // Needs the Noto fonts installed at this path on the machine that runs the test; without
        // them the copy fails and the test stops here.
        QVERIFY(QFile::copy(fonts + "NotoSansArabic-Regular.ttf", dir.filePath("a.ttf")));
        QFile garbage(dir.filePath("b.ttf"));
        // The name says font but the bytes do not, so this file gets past a check of the extension
        // and has to be turned down when it is loaded. Closing it writes the bytes out before the
        // folder is read.
        QVERIFY(garbage.open(QIODevice::WriteOnly) && garbage.write("not a font") > 0);
        garbage.close();
        QFile notes(dir.filePath("c.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();
        // The second folder does not exist and must simply add nothing. Just the one real font's
        // family may come back.
        QCOMPARE(BundledFonts::load({dir.path(), dir.filePath("missing")}),
                 QStringList{"Noto Sans Arabic"});
        // On a list, endsWith compares the whole last entry, so the emoji family has to be the
        // final fallback, after the text families.
        QVERIFY(ThemeController::fontFamilies().endsWith("Noto Color Emoji"));
    }
    // Before the first frame only the faces its screens draw with (regular, bold, black) load;
    // the rest follow, and the two loads together add every face once.
    void bundledFontsSplitAtTheFirstFrame_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("first");
        QTest::newRow("regular") << "Cairo_400Regular.ttf" << true;
        QTest::newRow("bold") << "Cairo_700Bold.ttf" << true;
        QTest::newRow("black, by a dash") << "Cairo-Black.otf" << true;
        // "SemiBold", "ExtraBold" and "BoldItalic" all contain "Bold", so a plain search for that
        // word would wrongly load them before the first frame.
        QTest::newRow("semi-bold") << "Cairo_600SemiBold.ttf" << false;
        QTest::newRow("extra-bold") << "Cairo_800ExtraBold.ttf" << false;
        QTest::newRow("light") << "Cairo_300Light.ttf" << false;
        QTest::newRow("extra-light") << "Cairo_200ExtraLight.ttf" << false;
        QTest::newRow("medium") << "Cairo_500Medium.ttf" << false;
        QTest::newRow("bold italic") << "Sans-BoldItalic.ttf" << false;
        // A name that tells nothing about its face counts as needed at once, so such a font is not
        // missing from the first screen.
        QTest::newRow("no face named") << "a.ttf" << true;
        QTest::newRow("a weight only") << "Sans_400.ttf" << true;
    }
    void bundledFontsSplitAtTheFirstFrame() {
        QFETCH(QString, file);
        QFETCH(bool, first);
        QCOMPARE(BundledFonts::drawsFirstScreen(file), first);
    }
    void bundledFontsLoadInTwoSteps() {
        QTemporaryDir dir;
        const QString fonts = "/usr/share/fonts/truetype/noto/";
        QVERIFY(
            QFile::copy(fonts + "NotoSansArabic-Regular.ttf", dir.filePath("A_400Regular.ttf")));
        // The copy is named Light although the font inside is a regular one, so the split is shown
        // to go by file name. Two different families let each returned list tell which file was
        // added.
        QVERIFY(QFile::copy(fonts + "NotoSans-Regular.ttf", dir.filePath("B_300Light.ttf")));
        QCOMPARE(BundledFonts::load({dir.path()}, BundledFonts::Faces::FirstScreen),
                 QStringList{"Noto Sans Arabic"});
        // Only the family left over may be returned; the Arabic one appearing again would mean a
        // face was added twice.
        QCOMPARE(BundledFonts::load({dir.path()}, BundledFonts::Faces::Rest),
                 QStringList{"Noto Sans"});
    }
    // A tile's glow: whole inside the rectangle, fading to nothing at its reach, round at the
    // corners; an address that names no glow gives no picture.
    void glowFadesOutsideItsRectangle() {
        const QColor shadow(0, 0, 0, 0x8A);
        const QImage glow = GlowArt::fromId("10/6/8a000000");
        // The address gives the corner radius, the reach and the colour. The side is 2 × (10 + 6)
        // + 1 = 33, so the middle is pixel 16 and the solid shape starts at pixel 6 on the
        // straight sides.
        QCOMPARE(glow.size(), QSize(33, 33));
        const auto alphaAt = [&](int x, int y) { return qAlpha(glow.pixel(x, y)); };
        QCOMPARE(alphaAt(16, 16), shadow.alpha()); // the middle, inside
        QCOMPARE(alphaAt(6, 16), shadow.alpha());  // the straight edge
        QVERIFY(alphaAt(3, 16) > 0 && alphaAt(3, 16) < shadow.alpha());
        QVERIFY(alphaAt(0, 16) < 5); // its reach
        QVERIFY(alphaAt(4, 16) > 0);
        // The corner's circle has its centre at (16, 16) and radius 10. Pixel (4, 4) is about 17
        // away, 7 beyond the edge and so past the reach of 6, while (4, 16) is only 2 beyond it.
        // Pixel (9, 9) is 9.9 away, just inside.
        QCOMPARE(alphaAt(4, 4), 0); // as far in, past the rounded corner
        QVERIFY(alphaAt(9, 9) > 0);
        QCOMPARE(qRed(glow.pixel(16, 16)), 0);
        // The malformed addresses include a missing colour, a radius that is no number, a negative
        // reach, an unreadable colour and a radius that is too large. The message names the one
        // that failed.
        for (const QString& id :
             {"", "10/6", "a/6/8a000000", "10/-1/8a000000", "10/6/zz", "999/6/ff000000"})
            QVERIFY2(GlowArt::fromId(id).isNull(), qPrintable(id));
    }
    // The logo's word runs from the light accent at its top to the dark accent at its bottom,
    // at the height asked for; an address without both colours gives no picture.
    void wordMarkShadesDownward() {
        const QColor light(0xFF, 0xE0, 0x90), accent(0xD0, 0x90, 0x20);
        const QImage word = WordMarkArt::fromId("ffe090/d09020", QSize(0, 112));
        QCOMPARE(word.height(), 112);
        QVERIFY(word.width() > word.height());
        // The brightest fully inked pixel of each row; the letters' first and last rows.
        std::vector<int> rows;
        // Only pixels at full alpha count, which leaves out the blended edges of the letters. A
        // row without such a pixel keeps best at -1 and is skipped, so rows holds inked rows only,
        // from top to bottom.
        for (int y = 0; y < word.height(); ++y) {
            int best = -1;
            for (int x = 0; x < word.width(); ++x)
                if (const QRgb pixel = word.pixel(x, y); qAlpha(pixel) == 255)
                    best = std::max(best, qGray(pixel));
            if (best >= 0)
                rows.push_back(best);
        }
        // Also guards front() and back() below, which must not be called on an empty vector: a
        // failed QVERIFY leaves the function at once.
        QVERIFY(rows.size() > 20);
        // qGray weighs the channels 11, 16 and 5 out of 32, which makes the light colour 222 and
        // the accent 148. The first row must therefore be brighter than the last and no brighter
        // than 222.
        const int top = rows.front(), bottom = rows.back();
        QVERIFY2(top > bottom && bottom > 0, qPrintable(QString("%1 %2").arg(top).arg(bottom)));
        QVERIFY(top <= qGray(light.rgb()));
        for (const QString& id : {"", "ffe090", "ffe090/zz", "a/b/c"})
            QVERIFY2(WordMarkArt::fromId(id).isNull(), qPrintable(id));
    }
    // A palette swatch shows its own colour whether chosen or not; the choice is a ring on the
    // page, and the check mark reads on the swatch (3 : 1, as for any graphic).
    void swatchKeepsItsColour_data() {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<bool>("dark");
        // Crosses each palette with both appearances: six palettes give twelve rows, and a new
        // palette is covered without any change here.
        for (const AppPalette& palette : AppPalette::all())
            for (const bool dark : {false, true})
                QTest::addRow("%s %s", qPrintable(palette.id), dark ? "dark" : "light")
                    << palette.id << dark;
    }
    void swatchKeepsItsColour() {
        QFETCH(QString, palette);
        QFETCH(bool, dark);
        const AppPalette& shown = AppPalette::byId(palette);
        const QColor page = ThemeColors::of(dark).bg;
        for (const bool selected : {false, true}) {
            FocusTileLook look;
            look.setProperty("dark", dark);
            // The theme's accent stays gold while the swatch shows each palette in turn, so a
            // background taken from the accent instead of the swatch's own colour fails for the
            // other palettes.
            look.setProperty("accent", AppPalette::byId("gold").accent);
            look.setProperty("accentLight", AppPalette::byId("gold").accentLight());
            look.setProperty("color", shown.accent);
            look.setProperty("swatch", true);
            look.setProperty("selected", selected);
            QCOMPARE(look.background(), shown.accent);
            QVERIFY(ColourContrast::ratio(look.foreground(), shown.accent) >= 3);
            if (selected) {
                // The gap sets the ring off from the swatch, so the ring is seen against the page.
                // That is why its contrast is measured against the page and not against the
                // swatch.
                QVERIFY(look.borderWidth() > 0);
                QVERIFY(look.ringGap() > 0);
                QVERIFY2(ColourContrast::ratio(look.borderColor(), page) >= 3,
                         qPrintable(look.borderColor().name()));
            } else {
                QCOMPARE(look.borderWidth(), 0.0);
            }
        }
    }
    // Every text colour the screens draw, on every background it is drawn on, reads at 4.5 : 1
    // in each palette and appearance. "role@alpha" is the role at that opacity, laid over the
    // background (a background over the page).
    void textsReadOnTheirBackgrounds_data() {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<bool>("dark");
        for (const AppPalette& palette : AppPalette::all()) {
            for (const bool dark : {false, true})
                QTest::addRow("%s %s", qPrintable(palette.id), dark ? "dark" : "light")
                    << palette.id << dark;
        }
    }

    void textsReadOnTheirBackgrounds() {
        QFETCH(QString, palette);
        QFETCH(bool, dark);
        const ThemeData theme = buildTheme(AppPalette::byId(palette), dark);

        // Each entry is a text role and the background role it lies on, both spelled exactly like
        // ThemeData properties. When a screen draws a new combination, add it here, or its
        // contrast goes unchecked.
        static const QList<std::pair<const char*, const char*>> pairs{
            // pages: titles, hints, form errors, the trial mark, the device line, text buttons
            {"fg", "bg"},
            {"muted", "bg"},
            {"error", "bg"},
            {"accentText", "bg"},
            {"accentLightText", "bg"},
            // cards, menus, fields (the focused field's label), list rows
            {"fg", "card"},
            {"muted", "card"},
            {"error", "card"},
            {"accentText", "card"},
            // the current account's row in the menu, back buttons
            {"fg", "chip"},
            {"muted", "chip"},
            // selected tiles and filled buttons, with the dimmed second line
            {"onPrimary", "primary"},
            {"onPrimary@0.75", "primary"},
            // the login message box
            {"primary", "primary@0.12"},
            {"fg", "primary@0.12"},
            // the brand panel's MAC and the account button
            {"secondary", "night"},
            {"snackText", "snackBackground"},
            // the status pill
            {"okPillText", "okPill"},
            {"badPillText", "badPill"},
            // the statistic tiles, at both ends of their gradient
            {"statLabel", "statTop"},
            {"statLabel", "statBottom"},
            {"statValue", "statTop"},
            {"statValue", "statBottom"},
            {"statWarning", "statTop"},
            {"statWarning", "statBottom"},
            // the pair card
            {"pairText", "pairCard"},
            {"pairMuted", "pairCard"},
            {"pairWait", "pairCard"},
        };
        // Looks the role up by name through the meta-object, so only declared properties of
        // ThemeData can be used. An unknown name gives an invalid colour, and the part after "@"
        // replaces the role's own alpha.
        auto role = [&](const QString& roleAndAlpha) {
            const QStringList parts = roleAndAlpha.split('@');
            const QMetaObject& meta = ThemeData::staticMetaObject;
            const int index = meta.indexOfProperty(qPrintable(parts.first()));
            QColor colour =
                index >= 0 ? meta.property(index).readOnGadget(&theme).value<QColor>() : QColor();
            if (parts.size() > 1)
                colour.setAlphaF(parts.last().toFloat());
            return colour;
        };
        // Collects the pairs that fall short and reports them together at the end, so one run
        // shows everything a colour change has broken.
        QStringList failing;
        for (const auto& [text, background] : pairs) {
            const QColor back = ColourContrast::over(role(background), theme.bg);
            const QColor front = ColourContrast::over(role(text), back);
            // A misspelt role stops the test here with its name, before it could enter the result
            // as a misleading ratio.
            QVERIFY2(role(text).isValid() && role(background).isValid(),
                     qPrintable(QString("%1 on %2").arg(text, background)));
            const double ratio = ColourContrast::ratio(front, back);
            if (ratio < ColourContrast::kText)
                failing << QString("%1 on %2: %3").arg(text, background).arg(ratio, 0, 'f', 2);
        }
        QVERIFY2(failing.isEmpty(), qPrintable(failing.join("; ")));
    }

    // A colour that falls short moves its lightness only as far as the contrast needs.
    void readableMovesOnlyAsFarAsNeeded_data() {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QList<QColor>>("backgrounds");
        QTest::addColumn<bool>("unchanged");
        // These values have no alpha byte, yet they are opaque, because this QColor constructor
        // ignores alpha. Passing them through argb() would make them fully transparent.
        QTest::newRow("already readable") << QColor(0x1D1B16) << QList<QColor>{Qt::white} << true;
        // With two backgrounds the darker one, 0xF1EDE4, sets the limit, since dark text contrasts
        // less with it.
        QTest::newRow("muted on cream, darkened")
            << QColor(0x8B8473) << QList<QColor>{QColor(0xF6F3EC), QColor(0xF1EDE4)} << false;
        QTest::newRow("orange on dark brown, lightened")
            << QColor(0xFFA500) << QList<QColor>{QColor(0x5F4616)} << false;
        QTest::newRow("light green on pale green, darkened")
            << QColor(0x8FE3B0) << QList<QColor>{QColor(0xD0DDCB)} << false;
    }

    void readableMovesOnlyAsFarAsNeeded() {
        QFETCH(QColor, colour);
        QFETCH(QList<QColor>, backgrounds);
        QFETCH(bool, unchanged);
        const QColor moved = ColourContrast::readable(colour, backgrounds);
        // The lowest contrast over the backgrounds, as the colour has to be readable on each of
        // them. The start value 21 is the highest ratio there is, so the first background can only
        // lower or match it.
        auto worst = [&](const QColor& c) {
            double least = 21;
            for (const QColor& b : backgrounds)
                least = qMin(least, ColourContrast::ratio(c, b));
            return least;
        };
        QVERIFY(worst(moved) >= ColourContrast::kText);
        // A colour that already reads must come back exactly as it was. The checks below need one
        // that has moved, so such a row ends here.
        if (unchanged) {
            QCOMPARE(moved, colour);
            return;
        }
        // Three degrees allow for 8-bit rounding. The plain difference fits these rows, whose hues
        // lie between about 38 and 144; across 0 degrees, 359 and 1 would count as 358 apart.
        QVERIFY(qAbs(moved.hslHue() - colour.hslHue()) <= 3);
        // A few 8-bit steps of lightness back towards the original no longer read.
        const int back = moved.lightness() < colour.lightness() ? 1 : -1;
        // The step goes towards the original: a colour darkened to lightness 100 is tried again at
        // 103. If that still read, the colour had been moved further than needed.
        QColor closer =
            QColor::fromHsl(moved.hslHue(), moved.hslSaturation(), moved.lightness() + 3 * back);
        QVERIFY(worst(closer) < ColourContrast::kText);
        // Pins the scale itself: (1 + 0.05) / (0 + 0.05) = 21.
        QCOMPARE(ColourContrast::ratio(Qt::black, Qt::white), 21.0);
    }
};

// Supplies main with the application object that the window and the fonts need. The moc file is
// included after it because a Q_OBJECT class defined in a .cpp has its generated code compiled in
// the same place.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
