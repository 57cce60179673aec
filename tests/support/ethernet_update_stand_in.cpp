// A stand-in for the external Ethernet updater, for the tests. It copies the job
// file Ethernet_Update.xml of its working folder to the file ETHERNET_UPDATE_RECORD
// names, and its arguments, one a line, to that name followed by ".args". With
// ETHERNET_UPDATE_HOLD set it then runs until it is stopped, as an updater at work.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

int main(int argc, char** argv)
{
    const char* record = std::getenv("ETHERNET_UPDATE_RECORD");
    if (!record)
        return 2;
    const std::string file(record);
    {
        std::ofstream arguments(file + ".args", std::ios::binary);
        for (int i = 1; i < argc; ++i)
            arguments << argv[i] << '\n';
    }
    std::ifstream job("Ethernet_Update.xml", std::ios::binary);
    if (!job)
        return 3;
    // Written aside and renamed, so a test never reads half a record.
    {
        std::ofstream copy(file + ".part", std::ios::binary);
        copy << job.rdbuf();
    }
    if (std::rename((file + ".part").c_str(), file.c_str()) != 0)
        return 4;
    if (std::getenv("ETHERNET_UPDATE_HOLD"))
        pause();
    return 0;
}
