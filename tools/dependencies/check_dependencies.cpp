// Holds the includes of src/ and apps/ to the table of allowed dependencies:
//   check_dependencies SOURCE_DIR TABLE
// Prints every include the table does not allow, with its file and line, and
// exits 1 when there is any; also refuses a table that allows a circle.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Folder name -> the folders its files may include.
using Table = std::map<std::string, std::set<std::string>>;

struct Problem {
    std::string where; // file:line, or the table
    std::string what;
};

std::string trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Rows "folder: folder folder ...", with # comments.
Table read_table(const fs::path& file, std::vector<Problem>& problems)
{
    Table table;
    std::ifstream in(file);
    if (!in)
        problems.push_back({file.string(), "cannot be read"});
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = trim(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            problems.push_back({file.string() + ":" + std::to_string(number), "a row needs a colon"});
            continue;
        }
        auto& allowed = table[trim(line.substr(0, colon))];
        std::istringstream names(line.substr(colon + 1));
        for (std::string name; names >> name;)
            allowed.insert(name);
    }
    return table;
}

// Names a row allows that have no row of their own, and circles the rows allow.
void check_table(const Table& table, const fs::path& file, std::vector<Problem>& problems)
{
    for (const auto& [folder, allowed] : table)
        for (const auto& name : allowed)
            if (!table.contains(name))
                problems.push_back({file.string(), folder + " names " + name + ", which has no row"});
    std::map<std::string, int> state; // 1 on the path being walked, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> walk = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        for (const auto& next : table.contains(folder) ? table.at(folder) : std::set<std::string>{}) {
            if (state[next] == 1) {
                std::string circle;
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                    circle += *it + " -> ";
                problems.push_back({file.string(), "the table allows a circle: " + circle + next});
            } else if (state[next] == 0) {
                walk(next);
            }
        }
        path.pop_back();
        state[folder] = 2;
    };
    for (const auto& [folder, allowed] : table)
        if (state[folder] == 0)
            walk(folder);
}

// The folder a file belongs to: "core/scan" for src/core/scan/..., "apps/tessaril"
// for apps/tessaril/...; empty for a file outside both.
std::string folder_of(const fs::path& relative)
{
    std::vector<std::string> parts;
    for (const auto& part : relative.parent_path())
        parts.push_back(part.string());
    if (parts.size() >= 3 && parts[0] == "src")
        return parts[1] + "/" + parts[2];
    if (parts.size() == 2 && parts[0] == "src")
        return parts[1];
    if (parts.size() >= 2 && parts[0] == "apps")
        return "apps/" + parts[1];
    return {};
}

std::string layer_of(const std::string& folder)
{
    return folder.substr(0, folder.find('/'));
}

// Whether `from` may include a file of `to`: its own folder, a layer its layer's
// row names, or, within its layer, a folder its own row names.
bool allowed(const Table& table, const std::string& from, const std::string& to)
{
    if (from == to)
        return true;
    const auto layer = layer_of(from);
    const auto target_layer = layer_of(to);
    if (layer != target_layer)
        return table.contains(layer) && table.at(layer).contains(target_layer);
    return table.contains(from) && table.at(from).contains(to);
}

// The file an include names: beside the including file, else below src/.
std::optional<fs::path> resolve(const fs::path& root, const fs::path& file, const std::string& name)
{
    for (const auto& candidate : {file.parent_path() / name, root / "src" / name}) {
        std::error_code error;
        if (fs::is_regular_file(candidate, error))
            return fs::relative(fs::weakly_canonical(candidate), root);
    }
    return std::nullopt; // a system or generated header
}

struct Counts {
    int files = 0;
    int includes = 0;
};

void check_file(const fs::path& root, const fs::path& file, const Table& table, Counts& counts,
                std::vector<Problem>& problems)
{
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    const auto relative = fs::relative(file, root);
    const auto from = folder_of(relative);
    if (!table.contains(from)) {
        problems.push_back({relative.string(), "its folder " + from + " has no row in the table"});
        return;
    }
    ++counts.files;
    std::ifstream in(file);
    std::string line;
    std::smatch match;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!std::regex_search(line, match, include))
            continue;
        const auto target = resolve(root, file, match[1]);
        if (!target)
            continue;
        ++counts.includes;
        const auto to = folder_of(*target);
        if (!to.empty() && !allowed(table, from, to))
            problems.push_back({relative.string() + ":" + std::to_string(number),
                                "includes \"" + match[1].str() + "\": " + from
                                    + " may not include " + to});
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: check_dependencies SOURCE_DIR TABLE\n";
        return 2;
    }
    const fs::path root = fs::canonical(argv[1]);
    const fs::path table_file = argv[2];
    std::vector<Problem> problems;
    const Table table = read_table(table_file, problems);
    check_table(table, table_file, problems);

    std::error_code ignore_missing;
    std::vector<fs::path> files;
    for (const char* top : {"src", "apps"})
        for (const auto& entry : fs::recursive_directory_iterator(
                 root / top, fs::directory_options::none, ignore_missing))
            if (entry.is_regular_file()
                && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    Counts counts;
    for (const auto& file : files)
        check_file(root, file, table, counts, problems);

    for (const auto& problem : problems)
        std::cout << problem.where << ": " << problem.what << '\n';
    if (!problems.empty()) {
        std::cout << problems.size() << " problem(s) against " << table_file.string() << '\n';
        return 1;
    }
    std::cout << counts.includes << " includes in " << counts.files << " files, all allowed by "
              << table_file.string() << '\n';
    return 0;
}
