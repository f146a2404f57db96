/*
 * Tests the skin step: ApplySkin on a present skin file paints plain controls and picture surfaces
 * with the palette's button colour, then drives a SkinEngine through load, options, setOptions,
 * setEnabled, setApplyToChildren and applyTo in that order. RecordingSkinEngine logs each call as
 * text and can throw at a chosen call, so tests can check the order and what happens after a
 * failure, including inside a Trap that reports errors by line. The fixture sets a distinctive
 * Button colour in the application palette and builds a window with one control of each kind.
 * Separate tests cover which paths count as a present file, the Qt engine's style sheet, and
 * ApplySystemFaceColour.
 */
#include "shell/skin.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWidget>
#include <stdexcept>

#include "fake_user_interaction.h"
#include "shell/error_trap.h"
#include "shell/skin_engine.h"

using namespace kelvaron;

namespace {

// Records the engine calls in order; can be told to fail at one of them.
class RecordingSkinEngine : public shell::SkinEngine {
  public:
    void loadSkin(const QString& path, const QString& section) override {
        call(QStringLiteral("load(%1,%2)").arg(path, section));
    }
    int options() const override {
        // options() is const in the interface, so the const_cast lets the log record the read too.
        const_cast<RecordingSkinEngine*>(this)->call("options");
        return options_;
    }
    void setOptions(int options) override {
        call(QStringLiteral("setOptions(%1)").arg(options));
        // The stored value is what a later options() returns.
        options_ = options;
    }
    void setEnabled(bool on) override { call(QStringLiteral("setEnabled(%1)").arg(on)); }
    void setApplyToChildren(bool on) override {
        call(QStringLiteral("setApplyToChildren(%1)").arg(on));
    }
    void applyTo(QWidget& window) override {
        call(QStringLiteral("applyTo(%1)").arg(window.objectName()));
    }

    QStringList calls;
    // An empty failAt never throws; otherwise the first call whose text starts with it throws
    // after being logged.
    QString failAt;  // a call starting with this text throws
    // The value options() returns at first; the order test expects setOptions(5) after ApplySkin
    // reads it.
    int options_ = 4;

  private:
    void call(const QString& c) {
        calls << c;
        // The call is logged before the throw, so a failing call still counts in calls.
        if (!failAt.isEmpty() && c.startsWith(failAt)) throw std::runtime_error("skin rejected");
    }
};

// A main window with one control of each kind, and a distinctive face colour.
class SkinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The application palette is global, so it is saved here and restored in TearDown to keep
        // the test colour from reaching other tests.
        savedPalette_ = QApplication::palette();
        QPalette palette = savedPalette_;
        // An unusual colour, so hasFaceColour cannot match a control that merely kept a default
        // palette.
        palette.setColor(QPalette::Button, QColor(0x12, 0x34, 0x56));
        QApplication::setPalette(palette);

        window.setObjectName("Form1");
        auto* frame = new QGroupBox("General", &window);
        label = new QLabel("Team Name:", frame);
        radio = new QRadioButton(&window);
        check = new QCheckBox(&window);
        picture = new QLabel(&window);
        // Two kinds of picture surface: one marked by markPictureSurface, one only named
        // "Picture1"; the skin colours both, the system face colour neither.
        shell::markPictureSurface(*picture);
        namedPicture = new QWidget(&window);
        namedPicture->setObjectName("Picture1");
        box = new QLineEdit(frame);
        button = new QPushButton("Delete All", &window);
        grid = new QTableWidget(2, 2, &window);
        groupBox = frame;
        ASSERT_TRUE(dir.isValid());
        // Only the path is chosen here; tests that need the file call writeSkin.
        skinFile = dir.filePath("o.cjs");
    }
    void TearDown() override { QApplication::setPalette(savedPalette_); }

    static bool hasFaceColour(const QWidget* w) {
        return w->autoFillBackground() &&
               w->palette().color(QPalette::Window) == QColor(0x12, 0x34, 0x56);
    }
    void writeSkin(const QByteArray& bytes) {
        QFile f(skinFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    std::vector<QWidget*> plainControls() const { return {&window, groupBox, label, radio, check}; }
    // A line edit, a button and a table never take the face colour, with or without a skin.
    std::vector<QWidget*> otherControls() const { return {box, button, grid}; }

    QPalette savedPalette_;
    // Mutable because the const helpers above hand out a non-const pointer to the window; the
    // children are parented to it and go with it.
    mutable QWidget window;
    QWidget *groupBox, *label, *radio, *check, *picture, *namedPicture, *box, *button, *grid;
    QTemporaryDir dir;
    QString skinFile;
};

}  // namespace

TEST_F(SkinTest, OnlyAListedOrdinaryFileCountsAsPresent) {
    writeSkin("QLabel {}");
    QFile::copy(skinFile, dir.filePath(".o.cjs"));
    QDir(dir.path()).mkdir("folder.cjs");
    QFile::link(dir.filePath("o.cjs"), dir.filePath("link.cjs"));
    QFile::link(dir.filePath("missing"), dir.filePath("broken.cjs"));
    // mkfifo returns 0 on success, so the FIFO case is really present on disk.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("fifo.cjs")).constData(), 0600), 0);

    // A regular file and a symlink to one count; a dot-named copy, a folder, a broken link, a FIFO
    // and an empty path do not.
    EXPECT_TRUE(shell::isListedOrdinaryFile(skinFile));
    EXPECT_TRUE(shell::isListedOrdinaryFile(dir.filePath("link.cjs")));
    for (const char* absent : {"none.cjs", ".o.cjs", "folder.cjs", "broken.cjs", "fifo.cjs"}) {
        SCOPED_TRACE(absent);
        EXPECT_FALSE(shell::isListedOrdinaryFile(dir.filePath(absent)));
    }
    EXPECT_FALSE(shell::isListedOrdinaryFile(""));
    EXPECT_TRUE(shell::skinFilePath().endsWith("/x/o.cjs"));
}

TEST_F(SkinTest, WithoutTheFileNothingChangesAndTheEngineIsNotCalled) {
    RecordingSkinEngine engine;
    // The skin file was never written, so the engine must stay untouched and no control gets the
    // colour.
    shell::ApplySkin(window, skinFile, engine);
    EXPECT_TRUE(engine.calls.isEmpty());
    for (QWidget* w : plainControls()) EXPECT_FALSE(w->autoFillBackground());
}

TEST_F(SkinTest, WithTheFileControlsTakeTheFaceColourAndTheEngineRunsInOrder) {
    writeSkin("QLabel {}");
    RecordingSkinEngine engine;
    shell::ApplySkin(window, skinFile, engine);

    // The section argument is empty, and the window is addressed by its object name "Form1".
    EXPECT_EQ(engine.calls,
              (QStringList{"load(" + skinFile + ",)", "options", "setOptions(5)", "setEnabled(1)",
                           "setApplyToChildren(1)", "applyTo(Form1)"}));
    for (QWidget* w : plainControls())
        EXPECT_TRUE(hasFaceColour(w)) << w->metaObject()->className();
    EXPECT_TRUE(hasFaceColour(picture));
    EXPECT_TRUE(hasFaceColour(namedPicture));
    for (QWidget* w : otherControls())
        EXPECT_FALSE(hasFaceColour(w)) << w->metaObject()->className();
}

TEST_F(SkinTest, AFailingEngineCallIsReportedOnceAndStopsTheLaterCalls) {
    writeSkin("QLabel {}");
    RecordingSkinEngine engine;
    engine.failAt = "setEnabled";
    test::FakeUserInteraction ui;
    shell::Trap trap(shell::locationLabel("Form1", "Form_Load"), ui);
    bool nextStepRan = false;

    trap(102, [&] { shell::ApplySkin(window, skinFile, engine); });
    trap(104, [&] { nextStepRan = true; });

    // load, options, setOptions and the throwing setEnabled, which is logged before it throws;
    // setApplyToChildren and applyTo never run.
    EXPECT_EQ(engine.calls.size(), 4);
    ASSERT_EQ(ui.errorReports().size(), 1u);
    EXPECT_TRUE(ui.errorReports()[0].text.startsWith("skin rejected\r\n"));
    EXPECT_TRUE(ui.errorReports()[0].text.contains("at line 102"));
    // Colours are applied before the engine is called, so they stay after its failure.
    EXPECT_TRUE(hasFaceColour(&window));
    EXPECT_TRUE(nextStepRan);
}

TEST_F(SkinTest, TheQtEngineSetsTheStyleSheetOrRefusesAFileThatIsNoText) {
    const QByteArray sheet = "QLabel { color: #abcdef; }\n";
    writeSkin(sheet);
    shell::QtSkinEngine engine;
    shell::ApplySkin(window, skinFile, engine);
    EXPECT_EQ(window.styleSheet(), QString::fromUtf8(sheet));
    // After ApplySkin, the Qt engine's options include the window bit.
    EXPECT_EQ(engine.options() & shell::kSkinOptionWindow, shell::kSkinOptionWindow);

    QWidget other;
    // Bytes that are not text make the Qt engine throw, leaving the style sheet empty.
    writeSkin(QByteArray("\xff\xfe\x00\x01", 4));
    shell::QtSkinEngine refusing;
    EXPECT_THROW(shell::ApplySkin(other, skinFile, refusing), std::runtime_error);
    EXPECT_TRUE(other.styleSheet().isEmpty());
    EXPECT_TRUE(hasFaceColour(&other));  // colours changed before the failure stay
}

TEST_F(SkinTest, SystemFaceColourLeavesPictureSurfacesAlone) {
    // This applies the colour without a skin file or engine, and leaves both picture surfaces
    // uncoloured.
    shell::ApplySystemFaceColour(window);
    for (QWidget* w : plainControls())
        EXPECT_TRUE(hasFaceColour(w)) << w->metaObject()->className();
    EXPECT_FALSE(hasFaceColour(picture));
    EXPECT_FALSE(hasFaceColour(namedPicture));
    for (QWidget* w : otherControls())
        EXPECT_FALSE(hasFaceColour(w)) << w->metaObject()->className();
}
