#pragma once
// The command table of the command-line programs: `PROGRAM COMMAND [ARGS]`, one
// row per command. The runner answers the requests for help and for the version,
// and prints a command's usage when the command refuses its arguments: asked-for
// help goes to standard output, the usage after a wrong call to standard error.

#include "process_setup.h"

#include "core/shell/product.h"

#include <algorithm>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

namespace tessaril::apps {

inline constexpr int kSuccessExit = 0;
inline constexpr int kUsageExit = 1;

struct Command {
    std::string_view name;
    std::string_view usage;    // the command's name and its arguments
    std::string_view summary;  // what the command does, in one line
    // Takes the arguments after the command's name and returns the exit code;
    // kUsageExit has the command's usage printed after what the command said.
    int (*run)(std::span<char* const> args);
};

// A command-line program: its name, its commands and the notes that end its usage.
struct Program {
    std::string_view name;
    std::span<const Command> commands;
    std::string_view notes;
};

// Prints the usage of `program` and of all its commands on `out`.
inline void print_usage(std::ostream& out, const Program& program)
{
    const auto name = program.name;
    out << "usage: " << name << " COMMAND [ARGS]\n"
        << "       " << name << " COMMAND --help\n"
        << "       " << name << " help [COMMAND]\n"
        << "       " << name << " --version\n\ncommands:\n";
    for (const auto& command : program.commands)
        out << "  " << command.usage << "\n      " << command.summary << '\n';
    out << '\n' << program.notes << '\n';
}

// Prints the usage of one command of `program` on `out`.
inline void print_usage(std::ostream& out, const Program& program, const Command& command)
{
    out << "usage: " << program.name << ' ' << command.usage << '\n' << command.summary << '\n';
}

// The row of `program` named `name`, or null.
inline const Command* find_command(const Program& program, std::string_view name)
{
    const auto found = std::ranges::find(program.commands, name, &Command::name);
    return found == program.commands.end() ? nullptr : &*found;
}

// A wrong call that no command took: says why and prints the usage on standard error.
inline int refuse_call(const Program& program, std::string_view why)
{
    if (!why.empty())
        std::cerr << program.name << ": " << why << "\n\n";
    print_usage(std::cerr, program);
    return kUsageExit;
}

// The message for a name that no command has.
inline std::string unknown_command(std::string_view name)
{
    return "unknown command \"" + std::string(name) + "\"";
}

// `help` and `help COMMAND`.
inline int run_help(const Program& program, std::span<char* const> args)
{
    if (args.empty()) {
        print_usage(std::cout, program);
        return kSuccessExit;
    }
    if (args.size() > 1)
        return refuse_call(program, "help takes one command name");
    const Command* command = find_command(program, args[0]);
    if (!command)
        return refuse_call(program, unknown_command(args[0]));
    print_usage(std::cout, program, *command);
    return kSuccessExit;
}

// Runs the command that argv[1] names, or answers a request for help or the version.
inline int run_program(const Program& program, int argc, char** argv)
{
    prepare_process();
    const std::span<char* const> args(argv + std::min(argc, 1), argv + argc);
    if (args.empty())
        return refuse_call(program, {});
    const std::string_view first = args[0];
    const auto rest = args.subspan(1);
    if (first == "help")
        return run_help(program, rest);
    if ((first == "--help" || first == "-h") && rest.empty()) {
        print_usage(std::cout, program);
        return kSuccessExit;
    }
    if (first == "--version" && rest.empty()) {
        std::cout << program.name << ' ' << kSoftwareVersion << '\n';
        return kSuccessExit;
    }
    const Command* command = find_command(program, first);
    if (!command)
        return refuse_call(program, unknown_command(first));
    if (std::ranges::any_of(rest, [](std::string_view arg) { return arg == "--help"; })) {
        print_usage(std::cout, program, *command);
        return kSuccessExit;
    }
    const int code = command->run(rest);
    if (code == kUsageExit)
        print_usage(std::cerr, program, *command);
    return code;
}

} // namespace tessaril::apps
