#pragma once
// Addresses on the maker's web server: the version service, the download page
// and the product's home page. The host is fixed when the program is built.

#include "core/common/maker.h"

#include <string>
#include <string_view>

namespace tessaril {

// "http://" and the maker's host: the base of every address below.
std::string maker_base_url();

// The version query for `software_code` on the server at `base`.
std::string version_query_url(std::string_view base, std::string_view software_code);

// The page where a newer version can be downloaded.
std::string download_page_url(std::string_view base);

// The maker's page for `software_code`, opened from the main window and About.
std::string home_page_url(std::string_view base, std::string_view software_code);

} // namespace tessaril
