#include "core/mbus_network/bdt_address.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tessaril {
namespace {

struct AddressCase {
    const char* text;
    std::uint32_t number;
};

// Makes gtest show each case as its quoted text in failure messages, not as raw struct bytes.
void PrintTo(const AddressCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class IpAddressNumber : public testing::TestWithParam<AddressCase> {};

TEST_P(IpAddressNumber, IsTheFourOctetsMostSignificantFirst)
{
    EXPECT_EQ(ip_address_number(GetParam().text), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IpAddressNumber,
    testing::Values(AddressCase{"192.168.1.125", 0xC0A8017Du}, AddressCase{"1.2.3.4", 0x01020304u},
                    AddressCase{"255.255.255.255", 0xFFFFFFFFu},
                    AddressCase{"255.255.0.255", 0xFFFF00FFu}, AddressCase{"0.0.0.1", 1u},
                    AddressCase{"0x0A.0.0.$FF", 0x0A0000FFu}, AddressCase{"0.0.0.0", 0u},
                    AddressCase{"192.168.1.300", 0u}, AddressCase{"192.168.1", 0u},
                    AddressCase{"192.168.1.1.1", 0u}, AddressCase{"1..2.3", 0u},
                    AddressCase{" 1.2.3.4", 0u}, AddressCase{"a.b.c.d", 0u},
                    AddressCase{"-1.2.3.4", 0u}, AddressCase{"", 0u}));

} // namespace
} // namespace tessaril
