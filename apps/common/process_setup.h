#pragma once
// What every program of the product sets up before it does anything else.

#include <csignal>

namespace tessaril::apps {

// A file-size limit (RLIMIT_FSIZE) would end the program by SIGXFSZ in the middle
// of writing a file, without a word. Ignored, the write fails with EFBIG instead,
// and the writer reports it, removes its temporary file and keeps the old one.
inline void prepare_process()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace tessaril::apps
