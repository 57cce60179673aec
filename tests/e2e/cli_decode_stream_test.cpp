// tessaril-cli decode streams: each frame's line is written once its input line
// has arrived, a file larger than any whole-file reader takes is decoded, and an
// overlong line is refused by number while the others are decoded.

#include "core/common/safe_file.h"

#include "scan_programs.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tessaril {
namespace {

namespace fs = std::filesystem;
using scan_e2e::program;
using scan_e2e::run_program;

// A short frame every decoder accepts: the single-character acknowledgement.
constexpr char kFrame[] = "E5";

class DecodeStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        file_ = fs::temp_directory_path() / ("tessaril_decode_" + std::to_string(::getpid()) + ".txt");
    }
    void TearDown() override { fs::remove(file_); }
    fs::path file_;
};

TEST_F(DecodeStream, EachLineIsWrittenOnceItsInputArrives)
{
    QProcess decode;
    decode.start(program("tessaril-cli"), {"decode"});
    ASSERT_TRUE(decode.waitForStarted(10000));
    QByteArray out;
    for (int frame = 0; frame < 2; ++frame) {
        decode.write(QByteArray(kFrame) + "\n");
        // Standard input stays open: the line must come without it ending.
        while (out.count('\n') <= frame && decode.waitForReadyRead(30000))
            out += decode.readAllStandardOutput();
        EXPECT_EQ(out.count('\n'), frame + 1) << out.toStdString();
    }
    decode.closeWriteChannel();
    ASSERT_TRUE(decode.waitForFinished(30000));
    EXPECT_EQ(decode.exitCode(), 0) << decode.readAllStandardError().toStdString();
}

TEST_F(DecodeStream, AFileLargerThanAWholeFileReaderTakes)
{
    {
        std::ofstream text(file_, std::ios::binary);
        text << kFrame << '\n';
        const std::string comment = "# " + std::string(1022, 'c') + "\n";
        for (std::uintmax_t written = 0; written <= kReadLimit; written += comment.size())
            text << comment;
        text << kFrame << '\n';
    }
    ASSERT_GT(fs::file_size(file_), kReadLimit);
    const auto run = run_program("tessaril-cli", {"decode", QString::fromStdString(file_.string())});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.count('\n'), 2);
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

TEST_F(DecodeStream, AnOverlongLineIsRefusedAndTheOthersDecoded)
{
    ASSERT_TRUE(write_file_safely(file_, std::string(kFrame) + "\n" + std::string(70000, 'E') + "\n" + kFrame + "\n"));
    for (const bool from_file : {true, false}) {
        SCOPED_TRACE(from_file ? "file" : "standard input");
        const auto run = from_file ? run_program("tessaril-cli", {"decode", QString::fromStdString(file_.string())})
                                   : run_program("tessaril-cli", {"decode"},
                                                 QByteArray::fromStdString(read_whole_file(file_).value()));
        EXPECT_EQ(run.exit_code, 3);
        EXPECT_EQ(run.out.count('\n'), 2);
        EXPECT_TRUE(run.err.contains("line 2: longer than 65536 characters")) << run.err.toStdString();
    }
}

} // namespace
} // namespace tessaril
