// The version check as the windows show it: the notice in the main window's title
// panel, and the answer on demand in Software Options.

#include "shell_fixture.h"

#include "../../io/shell/local_web_server.h"
#include "io/shell/version_query.h"
#include "ui/shell/clickable_label.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace tessaril::test {
namespace {

// Test name, the raw HTTP reply the local server sends, and whether a newer version must be
// reported.
struct AnswerCase {
    const char* name;
    QByteArray response;  // raw HTTP; empty: the server never answers
    bool newer;
};

// A newer version is recognised despite the lower-case "ver." and the surrounding blanks; an
// equal, zero or empty answer, or no answer at all, reports none.
const AnswerCase kAnswers[] = {
    {"NewerInLowerCaseWithBlanks", ok_page("  ver. 1.615 \r\n"), true},
    {"SameVersion", ok_page("VER. 1.614"), false},
    {"NoVersionKnown", ok_page("VER. 0.000"), false},
    {"EmptyAnswer", ok_page(""), false},
    {"ServerNeverAnswers", QByteArray(), false},
};

// Each instance starts its own local server with the case's reply and points the configurator at
// it.
class VersionNotice : public ShellFixture, public testing::WithParamInterface<AnswerCase> {
protected:
    // The server is built from the parameter, and web_base is pointed at it before start() copies
    // it into the environment; the 500 ms timeout lets the silent case finish well within the 10 s
    // waits.
    VersionNotice() : server_(GetParam().response)
    {
        web_base = server_.base_url();
        version_timeout = std::chrono::milliseconds(500);
        ProgramSettings settings;
        settings.Enable_Internet = true;
        settings.Enable_Update = true;
        write_settings(settings);
    }

    // Lives as long as the test, so it answers any check made during it.
    LocalWebServer server_;
};

TEST_P(VersionNotice, InTheMainWindow)
{
    auto window = start();
    window->show();
    // Both switches are on in the settings, so start arms the timer.
    ASSERT_TRUE(window->Timer_Update->isActive());
    QSignalSpy checked(window->HTTP1, &VersionQuery::finished);

    // Calling the timer's slot directly starts a check without waiting out kFirstCheckMs.
    window->Timer_UpdateTimer();

    // The window stays live while the check runs; the timer rests meanwhile.
    EXPECT_FALSE(window->Timer_Update->isActive());
    ASSERT_TRUE(checked.wait(10000));
    EXPECT_EQ(window->LL_Update->isVisible(), GetParam().newer);
    // The label carries the notice text whether or not it is shown; only its visibility depends on
    // the answer.
    EXPECT_TRUE(window->LL_Update->text().contains("New Version Available. Click Here for more Details"));
    EXPECT_TRUE(window->Timer_Update->isActive());
    // After any answer, failures included, the timer is armed again, now with the longer later
    // interval.
    EXPECT_EQ(window->Timer_Update->interval(), TFTessarileFirmWare::kLaterChecksMs);
}

TEST_P(VersionNotice, OnDemandInSoftwareOptions)
{
    auto window = start();
    TFSoftOptions& dialog = *window->FSoftOptions;
    dialog.show();
    dialog.PC_Options->setCurrentWidget(dialog.TS_Con_Options);
    // No answer is shown before a check has been asked for.
    EXPECT_FALSE(dialog.LL_Check_Update->isVisible());
    QSignalSpy checked(dialog.HTTP_Check, &VersionQuery::finished);

    dialog.Btn_Check_Update->click();

    // The button is disabled while a check runs, so a second one cannot be started over it.
    EXPECT_FALSE(dialog.Btn_Check_Update->isEnabled());
    ASSERT_TRUE(checked.wait(10000));
    EXPECT_TRUE(dialog.LL_Check_Update->isVisible());
    EXPECT_TRUE(dialog.Btn_Check_Update->isEnabled());
    const QString shown = dialog.LL_Check_Update->text();
    if (GetParam().newer) {
        EXPECT_TRUE(shown.contains("New Version Available. Click Here for more Details"));
        // The download link is built on web_base, here the local server's address.
        EXPECT_TRUE(shown.contains(server_.base_url() + "/Home/download/download.asp#DA52310"));
    } else {
        EXPECT_EQ(shown, "No Update Available");
    }

    // Showing the dialog again hides the answer.
    dialog.hide();
    // Hiding and showing the dialog again clears the previous answer.
    dialog.show();
    EXPECT_TRUE(dialog.LL_Check_Update->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Answers, VersionNotice, testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

class VersionNoticeLink : public VersionNotice {};

// The link and the retranslation only matter when a notice is shown, so only the newer case is
// instantiated.
TEST_P(VersionNoticeLink, OpensTheDownloadPageAndFollowsTheLanguage)
{
    install_languages();
    auto window = start();
    window->show();
    QSignalSpy checked(window->HTTP1, &VersionQuery::finished);
    window->Timer_UpdateTimer();
    ASSERT_TRUE(checked.wait(10000));
    ASSERT_TRUE(window->LL_Update->isVisible());

    // Emitting linkActivated directly; the fixture's open_url records the URL instead of opening a
    // browser.
    emit window->LL_Update->linkActivated(server_.base_url() + "/Home/download/download.asp#DA52310");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(server_.base_url() + "/Home/download/download.asp#DA52310"));

    prompter.expect_confirm("Do you want to change the Language from English to Italiano?",
                            Prompter::Answer::Yes);
    window->FSoftOptions->show();
    // clicked is emitted on every slot whose text is Italiano, whether visible or not.
    for (auto* label : window->FSoftOptions->L_L)
        if (label->text() == "Italiano")
            emit label->clicked();
    // The language change keeps the notice visible and gives it the Italian text.
    EXPECT_TRUE(window->LL_Update->isVisible());
    EXPECT_TRUE(window->LL_Update->text().contains("Nuova versione disponibile"));
}

INSTANTIATE_TEST_SUITE_P(Newer, VersionNoticeLink, testing::Values(kAnswers[0]),
                         [](const auto& info) { return std::string(info.param.name); });

class VersionCheckSwitchedOff : public ShellFixture {};

// Switching the check off while one runs: its late answer must not start the timer again.
TEST_F(VersionCheckSwitchedOff, WhileACheckRunsLeavesTheTimerOff)
{
    // A server that never answers, so the check is still running when the switch is turned off.
    LocalWebServer silent{QByteArray()};
    web_base = silent.base_url();
    // The 300 ms timeout is short, so the check may end while the dialog is still open.
    version_timeout = std::chrono::milliseconds(300);
    ProgramSettings settings;
    settings.Enable_Internet = true;
    settings.Enable_Update = true;
    write_settings(settings);
    auto window = start();
    window->show();
    QSignalSpy checked(window->HTTP1, &VersionQuery::finished);
    window->Timer_UpdateTimer();

    WhenShown options(window->FSoftOptions, [&] {
        QTest::mouseClick(window->FSoftOptions->CB_En_Con, Qt::LeftButton);
        window->FSoftOptions->Btn_OK->click();
    });
    window->Btn_Opz->click();
    ASSERT_TRUE(options.ran());
    EXPECT_FALSE(window->state().settings.Enable_Internet);

    // finished may already have been emitted during the dialog's showing; if not, the test waits
    // for it.
    ASSERT_TRUE(checked.count() == 1 || checked.wait(10000));
    // The late answer must neither re-arm the timer nor show the notice.
    EXPECT_FALSE(window->Timer_Update->isActive());
    EXPECT_FALSE(window->LL_Update->isVisible());
}

} // namespace
} // namespace tessaril::test
