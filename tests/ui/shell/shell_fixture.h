#pragma once
// A configurator started in a program folder of its own, with a scripted
// prompter, a browser that only records, and no reachable maker's server.

#include "core/common/safe_file.h"
#include "core/shell/program_settings.h"
#include "io/common/qt_text.h"
#include "scripted_prompter.h"
#include "ui/shell/clickable_label.h"
#include "ui/shell/shell_environment.h"
#include "ui/shell/tfabout.h"
#include "ui/shell/tfnew_project.h"
#include "ui/shell/tfopenconf.h"
#include "ui/shell/tfsoftoptions.h"
#include "ui/shell/tftessarilfirmware.h"
#include "when_shown.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessaril::test {

namespace fs = std::filesystem;

class ShellFixture : public testing::Test {
protected:
    ShellFixture() { fs::create_directories(program_dir()); }

    fs::path program_dir() const { return to_path(temp_.path()) / "program"; }
    fs::path language_dir() const { return program_dir() / "LANGUAGE"; }
    fs::path projects_dir() const { return program_dir() / "PROJECTS"; }
    fs::path settings_path() const { return program_dir() / "Tessaril.xml"; }

    ShellEnvironment environment()
    {
        ShellEnvironment env;
        env.executable_dir = program_dir();
        env.app_data_dir = to_path(temp_.path()) / "appdata";
        env.prompter = &prompter;
        env.web_base = web_base;
        env.version_timeout = version_timeout;
        env.open_url = [this](const QUrl& url) { opened.push_back(url); };
        return env;
    }

    // Starts the configurator: the main window and every other window.
    std::unique_ptr<TFTessarileFirmWare> start()
    {
        return std::make_unique<TFTessarileFirmWare>(environment());
    }

    // Starts the configurator with the delivered language files and `language` chosen.
    std::unique_ptr<TFTessarileFirmWare> start_in(const std::string& language)
    {
        install_languages();
        ProgramSettings settings;
        settings.Language_Name = language;
        write_settings(settings);
        return start();
    }

    void write_settings(const ProgramSettings& settings)
    {
        ASSERT_TRUE(write_program_settings(settings_path(), settings));
    }

    // Copies a language file or flag delivered with the program into LANGUAGE.
    void install_language_file(const std::string& name)
    {
        fs::create_directories(language_dir());
        fs::copy_file(fs::path(TESSARIL_SOURCE_DIR) / "apps" / "tessaril" / "LANGUAGE" / name,
                      language_dir() / name, fs::copy_options::overwrite_existing);
    }

    void install_languages()
    {
        for (const char* name : {"English.lng", "Italiano.lng", "English.bmp", "Italiano.bmp",
                                 "DefaultFlag.bmp"})
            install_language_file(name);
    }

    void make_project(const std::string& name) { fs::create_directories(projects_dir() / name); }

    // Chooses `language` in Software Options as the user does and answers Yes to
    // the question that confirms the change.
    void change_language(TFTessarileFirmWare& window, const QString& language)
    {
        TFSoftOptions& options = *window.FSoftOptions;
        options.show();
        ClickableLabel* chosen = nullptr;
        for (ClickableLabel* label : options.L_L)
            if (label->isVisibleTo(&options) && label->text() == language)
                chosen = label;
        ASSERT_NE(chosen, nullptr) << language.toStdString();
        const AppState& state = window.state();
        prompter.expect_confirm(state.text(54) + qt_text(options.Language_In_Use)
                                    + state.text(55) + language + state.text(56),
                                Prompter::Answer::Yes);
        QTest::mouseClick(chosen, Qt::LeftButton);
        prompter.verify();
    }

    ScriptedPrompter prompter;
    std::vector<QUrl> opened;
    QString web_base = "http://127.0.0.1:1";  // nothing listens there
    std::chrono::milliseconds version_timeout{3000};

private:
    QTemporaryDir temp_;
};

} // namespace tessaril::test
