#pragma once
// The command table of the command-line programs: `PROGRAM COMMAND [ARGS]`, one
// row per command, usage printed when no row matches.

#include "process_setup.h"

#include <iostream>
#include <span>
#include <string_view>

namespace tessaril::apps {

inline constexpr int kUsageExit = 1;

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(std::span<char* const> args); // takes the arguments after the command's name
};

// Prints the usage of `program` and its commands; returns the usage exit code.
inline int print_usage(std::string_view program, std::span<const Command> commands)
{
    std::cerr << "usage: " << program << " COMMAND [ARGS]\ncommands:\n";
    for (const auto& command : commands)
        std::cerr << "  " << command.usage << '\n';
    return kUsageExit;
}

// Runs the command that argv[1] names, or prints the usage.
inline int run_command(std::string_view program, std::span<const Command> commands, int argc,
                       char** argv)
{
    prepare_process();
    if (argc < 2)
        return print_usage(program, commands);
    const std::string_view name = argv[1];
    for (const auto& command : commands)
        if (command.name == name)
            return command.run(std::span<char* const>(argv + 2, argv + argc));
    std::cerr << program << ": unknown command \"" << name << "\"\n";
    return print_usage(program, commands);
}

} // namespace tessaril::apps
