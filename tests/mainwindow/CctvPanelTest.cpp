/*
 * Exercises CctvPanel with the capture library's test cameras. The fixture makes a temporary
 * folder current, copies the capture profile into Setting and seeds tbl_system. It also collects
 * error windows and login status lines, and fixes the clock at Start so file names are
 * predictable. prepare() writes the ini's [CCTV] section, then builds and prepares the panel,
 * which reads those keys, starts cameras marked Enabled and reports refused settings through the
 * prompter. Tests choose devices and intervals, start and stop cameras, call Timer_Video_Timer by
 * hand after moving the clock, and check the files under Video, each of which must play for over
 * half a second.
 */
#include "CaptureLibrary.h"
#include "CctvPanel.h"

#include "CaptureTestSupport.h"
#include "ModalDialog.h"
#include "PrivateDatabase.h"
#include "ScriptedPrompter.h"
#include "TempWindowsDir.h"

#include "Clock.h"
#include "Db.h"
#include "ErrorDisplay.h"
#include "Globals.h"
#include "LoginStatus.h"
#include "Verification.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <memory>

namespace {

// The clock's fixed start. Each minute added moves the time part of the next file name by one,
// from 09-05-07 to 09-06-07.
const QDateTime Start(QDate(2026, 3, 5), QTime(9, 5, 7));

// Test cameras recording into a scratch folder that is the current folder, as the counter's is.
class CctvPanelTest : public DatabaseTest {
protected:
    TempWindowsDir windows;
    QTemporaryDir folder;
    QString previousFolder;
    ScriptedPrompter prompter;
    QStringList errors;
    QStringList status;
    std::unique_ptr<CctvPanel> panel;

    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Sets how many test cameras the library reports. A later test lowers it to unplug a
        // camera.
        qputenv("CORVANE_TEST_DEVICES", QByteArray::number(capture_test::kTestCameras));
        previousFolder = QDir::currentPath();
        // Recordings go into a Video folder under the current folder, so each test starts with no
        // files.
        QDir::setCurrent(folder.path());
        QDir().mkpath("Setting");
        ASSERT_TRUE(QFile::copy(CORVANE_PROFILE, "Setting/IsCapture.prx"));
        // With 1, panel actions pass without the staff verification dialog; tests set 0 where they
        // check when it is asked.
        SkipVerification = 1;
        Db::Execute("INSERT INTO tbl_system SET sys_counter=1, sys_counterstaff='admin'");
        SetErrorDisplayHandler([this](const VbError& e) { errors << e.description(); });
        SetLoginStatusLine([this](const QString& text) { status << text; });
        SetNow(Start);
    }
    void TearDown() override
    {
        // The panel goes first, while the handlers it may call still point at this fixture and the
        // scratch folder is still current.
        panel.reset();
        SetLoginStatusLine(nullptr);
        SetErrorDisplayHandler(nullptr);
        ResetNow();
        QDir::setCurrent(previousFolder);
    }

    void prepare(const QString& cctv, CaptureLibrary& library = CaptureLibrary::Default())
    {
        windows.writeIni("[CCTV]\n" + cctv);
        panel = std::make_unique<CctvPanel>(library);
        panel->Prepare();
    }
    void choose(int camera, const QString& device, const QString& interval)
    {
        // An empty device leaves the device chooser untouched and sets only the interval, as the
        // refusal tests need.
        if (!device.isEmpty()) {
            panel->cmb_Device_Select[camera]->setCurrentText(device);
            panel->cmb_Device_Select_Click(camera);
        }
        panel->cmb_RecordInterval[camera]->setCurrentText(interval);
    }
    static QStringList videos() { return QDir("Video").entryList(QDir::Files, QDir::Name); }
    // Waits in the event loop so the cameras write frames.
    static void record(int milliseconds) { QTest::qWait(milliseconds); }
    static void expectPlayable(const QString& file)
    {
        SCOPED_TRACE(file.toStdString());
        // Probes the recorded file. A missing result or half a second or less fails the test.
        const auto info = capture_test::Discover(QDir("Video").absoluteFilePath(file).toStdString());
        ASSERT_TRUE(info);
        EXPECT_GT(info->seconds, 0.5);
    }
};

TEST_F(CctvPanelTest, AOneMinuteIntervalStartsANewFileEachTickAndEveryFilePlaysAfterTheStop)
{
    // What an administrator saved records at every start, whoever signs in.
    SkipVerification = 0;
    // Rejecting any dialog at prepare() would stop nothing. askedAtStart stays false because
    // starting from stored settings asks for no verification.
    bool askedAtStart = false;
    WhenModalShown([&](QWidget* dialog) {
        askedAtStart = true;
        static_cast<QDialog*>(dialog)->reject();
    });
    prompter.Answer(Msg::OK);
    // Both cameras ask for device 1. Camera 0 takes it and starts, while camera 1 is refused as a
    // device already used and stays idle.
    prepare("Cam0=Enabled\nDevice0= 1\nCamInterval0= 1\nCam1=Enabled\nDevice1= 1\nCamInterval1=15\n");
    EXPECT_FALSE(askedAtStart);
    EXPECT_EQ(prompter.prompts(), QStringList{"The device you have selected already used!"});
    SkipVerification = 1;
    EXPECT_EQ(panel->CameraCount, 2);
    EXPECT_TRUE(panel->lbl_NoCamera->isHidden());
    EXPECT_FALSE(panel->Picture1[1]->isHidden());
    EXPECT_TRUE(panel->Picture1[2]->isHidden());
    // One status line for video as a whole, then one per camera.
    EXPECT_EQ(status, QStringList({"Initialising Video...", "Initialising Video 1...", "Initialising Video 2..."}));
    ASSERT_TRUE(panel->IsRecording(0));
    EXPECT_EQ(panel->btn_StartRecording[0]->text(), "Stop Recording");
    EXPECT_TRUE(panel->Timer_Video[0]->isActive());
    EXPECT_TRUE(panel->chk_AutoStart[0]->isChecked());
    EXPECT_FALSE(panel->cmb_Device_Select[0]->isEnabled()) << "the choosers wait until the camera stops";
    EXPECT_FALSE(panel->IsRecording(1));
    EXPECT_EQ(panel->DeviceText(1), "Select Device");

    // Camera 1 gets device 0 and fifteen minutes instead.
    choose(1, "0", "15 minutes");
    panel->btn_StartRecording_Click(1);
    ASSERT_TRUE(panel->IsRecording(1));
    record(1500);
    // Moving the clock a minute and ticking by hand makes camera 0, on a one-minute interval,
    // close its file and open one named with the new time. Camera 1's tick does not, since one of
    // its fifteen minutes has passed.
    SetNow(Start.addSecs(60));
    panel->Timer_Video_Timer(0);
    panel->Timer_Video_Timer(1);
    record(1500);
    SetNow(Start.addSecs(120));
    panel->Timer_Video_Timer(0);
    EXPECT_TRUE(panel->Timer_Video[0]->isActive()) << "the minutes of the new file are counted";
    record(1500);
    EXPECT_EQ(videos(), QStringList({"Device 0-2026-3-5--09-05-07.WMV", "Device 0-2026-3-5--09-06-07.WMV",
                                     "Device 0-2026-3-5--09-07-07.WMV", "Device 1-2026-3-5--09-05-07.WMV"}))
        << "fifteen minutes are not up after one";

    // The panel's own button still asks; the stop of the whole station does not.
    SkipVerification = 0;
    bool asked = false;
    WhenModalShown([&](QWidget* dialog) {
        asked = true;
        static_cast<QDialog*>(dialog)->reject();
    });
    panel->btn_StartRecording_Click(0);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(panel->IsRecording(0)) << "a refused verification keeps the camera recording";

    asked = false;
    WhenModalShown([&](QWidget* dialog) {
        asked = true;
        static_cast<QDialog*>(dialog)->reject();
    });
    // Stopping the station stops every camera without verification. The short wait lets the files
    // be finished before they are probed.
    panel->StopVideoRecording();
    QTest::qWait(300);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(panel->IsRecording(0));
    EXPECT_FALSE(panel->IsRecording(1));
    EXPECT_EQ(panel->btn_StartRecording[1]->text(), "Start Recording");
    EXPECT_FALSE(panel->Timer_Video[0]->isActive());
    EXPECT_TRUE(panel->cmb_Device_Select[0]->isEnabled());
    for (const QString& file : videos())
        expectPlayable(file);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(prompter.unexpected(), 0) << prompter.prompts().join("\n").toStdString();
}

TEST_F(CctvPanelTest, ChoicesThatCannotRecordAreRefusedAndStoredKeysSurvive)
{
    // Device 5 is beyond the test cameras, so camera 0 is refused and its auto-start box cleared.
    // Cam0=Enabled stays in the ini.
    prepare("Cam0=Enabled\nDevice0= 5\nCamInterval0= 15\n");
    EXPECT_EQ(prompter.prompts(), QStringList({"Device 5 of camera 0 is not attached; camera 0 does not record."}));
    EXPECT_FALSE(panel->IsRecording(0));
    EXPECT_FALSE(panel->chk_AutoStart[0]->isChecked());
    EXPECT_TRUE(windows.iniText().contains("Cam0=Enabled")) << "the camera records again once its device is back";
    prompter.clear();

    // Three refusals follow in order: a start with no device chosen, a start with device 1 but no
    // interval, and camera 1 choosing the device 1 that camera 0 has just selected.
    panel->btn_StartRecording_Click(0);
    choose(0, "1", "");
    panel->btn_StartRecording_Click(0);
    choose(1, "1", "30 minutes");
    EXPECT_EQ(panel->DeviceText(1), "Select Device");
    EXPECT_EQ(prompter.prompts(), QStringList({"Please Select Device First", "Please Select Interval First",
                                               "The device you have selected already used!"}));
    // The first refusal carries an error title, the third the application title.
    EXPECT_EQ(prompter.asked()[0].title, "Pallowin - Error");
    EXPECT_EQ(prompter.asked()[2].title, AppTitle);
    EXPECT_FALSE(panel->IsRecording(0));
    EXPECT_TRUE(videos().isEmpty());
    prompter.clear();

    // Marking a camera for start-up needs its choices; a refusal clears the box, whose handler runs again
    // with a verification of its own and writes "Disabled".
    Db::Execute("INSERT INTO tbl_staff SET st_login='admin', st_password='admin', st_access=1");
    SkipVerification = 0;
    ModalDialogs dialogs;
    // Two answers are queued, one for each verification the comment above describes.
    for (int verification = 0; verification < 2; ++verification)
        dialogs.Then([](QDialog* dialog) {
            Control<QLineEdit>(dialog, "txt_user")->setText("admin");
            Control<QLineEdit>(dialog, "txt_password")->setText("admin");
            Control<QPushButton>(dialog, "btn_Go")->click();
        });
    panel->chk_AutoStart[1]->setChecked(true);
    panel->chk_AutoStart_Click(1);
    EXPECT_EQ(dialogs.shown, QStringList({"frm_VerifyUser", "frm_VerifyUser"}));
    SkipVerification = 1;
    EXPECT_EQ(prompter.prompts(), QStringList({"Please Select Device First"}));
    EXPECT_FALSE(panel->chk_AutoStart[1]->isChecked());
    EXPECT_TRUE(windows.iniText().contains("Cam1=Disabled"));
    // With device 0 and 30 minutes chosen, the same marking stores all three keys.
    choose(1, "0", "30 minutes");
    panel->chk_AutoStart[1]->setChecked(true);
    panel->chk_AutoStart_Click(1);
    const QString ini = windows.iniText();
    for (const char* key : {"CamInterval1= 30\n", "Device1= 0\n", "Cam1=Enabled\n"})
        EXPECT_TRUE(ini.contains(key)) << key << " in\n" << ini.toStdString();

    // The library's own complaints reach the user, and a camera it could not start is not shown recording.
    QFile blocking("Video");
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    blocking.close();
    prompter.clear();
    panel->btn_StartRecording_Click(1);
    EXPECT_FALSE(panel->IsRecording(1));
    EXPECT_EQ(panel->btn_StartRecording[1]->text(), "Start Recording");
    ASSERT_FALSE(prompter.asked().empty());
    // The library's own message reaches the prompter in the Exclamation style.
    EXPECT_TRUE(prompter.asked()[0].prompt.startsWith("Error ")) << prompter.asked()[0].prompt.toStdString();
    EXPECT_EQ(prompter.asked()[0].style, Msg::Exclamation);
}

TEST_F(CctvPanelTest, AStoredIntervalTheListDoesNotOfferStillRecords)
{
    // Camera 0's 45 is not among the offered lengths, and camera 1's interval is not a number.
    prepare("Cam0=Enabled\nDevice0= 0\nCamInterval0= 45\nCam1=Enabled\nDevice1= 1\nCamInterval1=half an hour\n");
    EXPECT_TRUE(panel->IsRecording(0));
    EXPECT_EQ(panel->IntervalText(0), "45 minutes");
    EXPECT_EQ(panel->cmb_RecordInterval[0]->itemText(3), "45 minutes") << "in order among the offered lengths";
    EXPECT_FALSE(panel->IsRecording(1));
    EXPECT_EQ(prompter.prompts(), QStringList({"The recording interval half an hour of camera 1 is not a number of "
                                               "minutes from 1 to 1440; camera 1 does not record."}));
    // After the stop, the ini still holds both cameras' keys as they were written.
    panel->StopVideoRecording();
    EXPECT_TRUE(windows.iniText().contains("CamInterval0= 45\n"));
    EXPECT_TRUE(windows.iniText().contains("Cam1=Enabled\n")) << "a setting no one can use is left for an administrator";
}

// A disk that fills or a camera that goes ends the recording in the library, which tells the user; so
// does a start on a camera unplugged since start-up.
TEST_F(CctvPanelTest, ACameraTheLibraryStoppedIsShownIdleAtTheNextTickAndAnUnpluggedOneAtItsStart)
{
    prepare("");
    choose(0, "1", "1 minutes");
    panel->btn_StartRecording_Click(0);
    ASSERT_TRUE(panel->IsRecording(0));
    record(500);
    // Stops device 1 inside the library without the panel; the panel learns of it only at its next
    // tick.
    CaptureLibrary::Default().DoStopVideoCapture(1);
    SetNow(Start.addSecs(60));
    panel->Timer_Video_Timer(0);
    EXPECT_FALSE(panel->IsRecording(0));
    EXPECT_EQ(panel->btn_StartRecording[0]->text(), "Start Recording");
    EXPECT_FALSE(panel->Timer_Video[0]->isActive());
    // A single file, since the stop came before any interval change.
    EXPECT_EQ(videos().size(), 1);

    record(1500); // the stopped camera has ended: the next start looks for it afresh
    // With one test camera, device 1 no longer exists, so the next start is refused with the
    // library's error text.
    qputenv("CORVANE_TEST_DEVICES", "1");
    panel->btn_StartRecording_Click(0);
    EXPECT_FALSE(panel->IsRecording(0));
    EXPECT_EQ(prompter.prompts(),
              QStringList({"Error 8007048f: Cannot start camera 1: it is not attached (cameras found: 1)"}));
}

// The library draws on the display the panel's windows are on, whatever DISPLAY names: the test runs
// itself again under X, its windows on one server while DISPLAY names another. A main window deleted while
// its camera draws tells nothing of a preview gone.
TEST_F(CctvPanelTest, ThePreviewShowsOnTheDisplayOfThePanelsWindows)
{
    // Off xcb, the test runs its own binary again under two X servers, with DISPLAY naming one and
    // the -display argument the other. The child must exit with 0 within a minute.
    if (QGuiApplication::platformName() != "xcb") {
        const capture_test::XServer shown, other;
        ASSERT_FALSE(shown.Name().empty() || other.Name().empty());
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(other.Name()));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=CctvPanelTest.ThePreviewShowsOnTheDisplayOfThePanelsWindows", "-display",
                   QString::fromStdString(shown.Name())});
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
        return;
    }
    // A main window whose windows are gone, the panel's among them, before its pages are, and whose
    // other pages a busy machine takes a while over.
    auto main = std::make_unique<QWidget>();
    // A child of the main window is destroyed with it. Its slot flushes the X connection and
    // sleeps, so the windows are gone on the server while the remaining children are still being
    // torn down.
    QObject::connect(new QObject(main.get()), &QObject::destroyed, [] {
        xcb_flush(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection());
        QThread::msleep(300);
    });
    prepare("");
    choose(0, "0", "15 minutes");
    (new QVBoxLayout(main.get()))->addWidget(panel.get());
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    panel->btn_StartRecording_Click(0);
    // The test camera's first bar, white.
    QWidget* box = panel->Picture1[0];
    // Grabs the preview widget's window and samples a point a fourteenth across and halfway down;
    // lightness above 200 means the camera's picture is being drawn there.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QImage seen = box->screen()->grabWindow(box->winId()).toImage();
        return seen.pixelColor(seen.width() / 14, seen.height() / 2).lightness() > 200;
    }));
    record(1000);
    main.reset();
    (void)panel.release(); // gone with its main window
    // Gives the library time to report anything about the preview that vanished while it drew.
    QTest::qWait(1500);
    EXPECT_EQ(prompter.unexpected(), 0) << prompter.prompts().join("\n").toStdString();
    ASSERT_EQ(videos().size(), 1);
    expectPlayable(videos()[0]);
}

TEST_F(CctvPanelTest, AMissingLibraryCostsOnlyTheCameras)
{
    // A library name that cannot be loaded. prepare reports one error naming it, shows the
    // no-camera label and hides the start buttons, and the rest of the panel still builds.
    CaptureLibrary missing("NoSuchCaptureLibrary");
    prepare("Cam0=Enabled\nDevice0=0\nCamInterval0=1\n", missing);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("NoSuchCaptureLibrary"));
    EXPECT_EQ(panel->CameraCount, 0);
    EXPECT_FALSE(panel->lbl_NoCamera->isHidden());
    EXPECT_TRUE(panel->btn_StartRecording[0]->isHidden());
}

} // namespace
