/*
 * Builds the server addresses by appending fixed paths to a base, so a caller can pass a different
 * base than maker_base_url.
 */
#include "core/shell/maker_web.h"

namespace tessaril {

std::string maker_base_url()
{
    return "http://" + std::string(kMakerWebDomain);
}

std::string version_query_url(std::string_view base, std::string_view software_code)
{
    return std::string(base) + "/home/download/GetversionSW.asp?nomesw="
           + std::string(software_code);
}

std::string download_page_url(std::string_view base)
{
    return std::string(base) + "/Home/download/download.asp#DA52310";
}

std::string home_page_url(std::string_view base, std::string_view software_code)
{
    return std::string(base) + "/HOME/default.asp?frompg=" + std::string(software_code);
}

} // namespace tessaril
