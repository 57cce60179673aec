#pragma once
// The whole configurator started over a configuration "Plant", for tests that
// bring up its windows and boxes as a user does, and the small steps they share.

#include "shell_fixture.h"

#include "core/comm_settings/comm_settings.h"
#include "core/comm_settings/pargen_file.h"
#include "core/compiler/bank_compiler.h"

#include <QDialog>

namespace tessaril::test {

class ConfiguratorScenes : public ShellFixture {
protected:
    ConfiguratorScenes()
    {
        make_project("Plant");
        install_languages();
    }

    // The configurator in `language` with Plant active and `ports` as the ports found.
    std::unique_ptr<TFTessarileFirmWare> start_with(const std::string& language,
                                                    QStringList ports = {"ttyS3"})
    {
        ProgramSettings settings;
        settings.Language_Name = language;
        settings.Name_Project = "Plant";
        write_settings(settings);
        ShellEnvironment env = environment();
        env.serial_ports = [ports] { return ports; };
        return std::make_unique<TFTessarileFirmWare>(env);
    }

    fs::path plant() const { return projects_dir() / "Plant"; }
};

// Shows `window` without waiting for it, waits until every scripted box came, hides it.
inline void show_until_done(QWidget& window, ScriptedPrompter& prompter)
{
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return prompter.done(); }, 10000));
    window.hide();
}

inline void write(const fs::path& file, const std::string& text)
{
    ASSERT_TRUE(write_file_safely(file, text));
}

inline void write_type(const fs::path& plant, int type)
{
    CommSettings settings;
    settings.BACnet_Type = type;
    ASSERT_TRUE(save_comm_settings(plant / "ParGen.xml", settings));
}

inline const fs::path& project(const TFTessarileFirmWare& w) { return w.state().Path_Project; }

// The example building, compiled, on an old laptop beside the program folder
// of `plant`; its bank images lie in example_images().
inline void make_example_images(const fs::path& plant)
{
    const fs::path building = plant.parent_path().parent_path().parent_path() / "old laptop" / "building";
    if (fs::exists(building))
        return;
    fs::create_directories(building.parent_path());
    fs::copy(fs::path(TESSARIL_SOURCE_DIR) / "examples" / "building", building);
    ASSERT_TRUE(compiler::compile_configuration(building).images_written());
}

inline fs::path example_images(const TFTessarileFirmWare& w)
{
    return w.state().folders.Dir_Program.parent_path() / "old laptop" / "building" / "bin";
}

} // namespace tessaril::test
