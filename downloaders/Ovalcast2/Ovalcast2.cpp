// Latest auroral ovals: downloads NOAA's current map of the northern or the
// southern auroral oval, and opens it.
#include "downloaders/download_and_show.h"
#include "platform/win32.h"

namespace {

using downloaders::Service;

constexpr downloaders::Downloader ovalcast2 = {
    104,  // progress template (104 is no command here)
    {
        {102, Service::auroral_maps, "/pmap/gif/pmapN.gif", "auroranorth.bmp", 0},
        {103, Service::auroral_maps, "/pmap/gif/pmapS.gif", "aurorasouth.bmp", 0},
    },
    2,
    {10}, 1,  // Exit downloader
    0, 0,     // no help
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return downloaders::run_downloader<ovalcast2>(instance);
}
