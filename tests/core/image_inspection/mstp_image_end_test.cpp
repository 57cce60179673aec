// Where an MS/TP image ends in a read of the device's memory: the image is cut
// where its settings tail ends, whatever follows it; memory that does not start
// with a whole MS/TP image is refused with the reason.

#include "compiler_test_support.h"

#include "core/bank_image/bank_layout.h"
#include "core/image_inspection/mstp_image_end.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace tessaril::compiler {
namespace {

using namespace testing_support;
using ::testing::HasSubstr;

class MstpImageEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        result_ = built(fixture("mstp_three_objects"));
        image_ = image(result_, "bank1.bin");
        ASSERT_FALSE(image_.empty());
    }

    CompileResult result_;
    std::vector<std::uint8_t> image_;
};

TEST_F(MstpImageEnd, ReadOfTheWholeSectionIsCutToTheImage)
{
    EXPECT_EQ(mstp_image_length(image_), image_.size());
    // The device's memory goes on past the image: erased flash, then the zeros of
    // the block that closed the write.
    auto memory = image_;
    memory.resize(memory.size() + 300, 0xFF);
    std::fill(memory.begin() + static_cast<std::ptrdiff_t>(image_.size()),
              memory.begin() + static_cast<std::ptrdiff_t>(image_.size()) + 128, 0);
    const auto cut = cut_mstp_image(memory);
    ASSERT_TRUE(cut) << cut.error();
    EXPECT_EQ(*cut, image_);
}

struct Refusal {
    const char* name;
    void (*spoil)(std::vector<std::uint8_t>&);
    const char* reason;
};

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

class MstpImageEndRefusal : public MstpImageEnd, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MstpImageEndRefusal, SaysWhy)
{
    auto memory = image_;
    GetParam().spoil(memory);
    const auto cut = cut_mstp_image(memory);
    ASSERT_FALSE(cut);
    EXPECT_THAT(cut.error(), HasSubstr(GetParam().reason));
}

INSTANTIATE_TEST_SUITE_P(Table, MstpImageEndRefusal, ::testing::Values(
    Refusal{"ErasedMemory", [](auto& m) { std::fill(m.begin(), m.end(), 0xFF); },
            "header does not point at the first node record"},
    Refusal{"ShorterThanTheHeader", [](auto& m) { m.resize(kMstpHeadLength - 1); }, "needs 12 bytes"},
    Refusal{"TailPointingIntoTheHeader", [](auto& m) { std::fill(m.begin() + 8, m.begin() + 12, 0); },
            "points into the header"},
    Refusal{"ReadStoppedBeforeTheTailEnds", [](auto& m) { m.resize(m.size() - 1); }, "were read"},
    Refusal{"ObjectTablePastTheTail",
            [](auto& m) { std::fill(m.begin() + 4, m.begin() + 8, 0xEE); }, "do not fit the image"}));

} // namespace
} // namespace tessaril::compiler
