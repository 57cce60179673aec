#pragma once
// Compiling a recovered configuration again and comparing what comes out with
// the images it was recovered from, image by image and part by part.

#include "core/compiler/bank_compiler.h"
#include "core/image_inspection/image_comparison.h"

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tessaril::compiler {

// One image given, against the one the recovered configuration compiles.
struct ImageCheck {
    std::string file_name;
    bool recompiled = false;                  // the configuration compiles an image of that name
    std::vector<ImageDifference> differences; // where the two differ, part by part

    bool same() const { return recompiled && differences.empty(); }
};

struct Recompilation {
    CompileResult result;           // Built, or Refused with the compiler's messages; the caller may write it
    std::vector<ImageCheck> checks; // one per image given, in the order given

    // Whether the configuration compiled and every image given came back byte for byte.
    [[nodiscard]] bool same() const;
};

// Compiles the configuration in `project` in memory, nothing written, and
// compares each of `given` with the image of the same name it compiles to.
[[nodiscard]] Recompilation recompile(const std::filesystem::path& project, std::span<const BankImage> given);

} // namespace tessaril::compiler
