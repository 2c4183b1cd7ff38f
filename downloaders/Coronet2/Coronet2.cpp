// Latest solar images: downloads the SOHO archive's newest image of the Sun
// in white light, in ultraviolet or of the corona, and opens it.
#include "downloaders/download_and_show.h"
#include "platform/win32.h"

namespace {

using downloaders::Service;

constexpr downloaders::Downloader coronet2 = {
    106,  // progress template
    {
        {102, Service::solar_archive, "/data/realtime/hmi_igr/1024/latest.jpg", "latestsunwl.bmp", 0},
        {103, Service::solar_archive, "/data/realtime/eit_304/1024/latest.jpg", "latestsunuv.bmp", 0},
        {104, Service::solar_archive, "/data/realtime/c3/1024/latest.jpg", "latestsuncor.bmp", 0},
    },
    3,
    {105}, 1,  // Exit downloader
    0, 0,      // no help
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return downloaders::run_downloader<coronet2>(instance);
}
