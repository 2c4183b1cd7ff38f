// Satellite viewer: downloads the orbit map of the satellite whose catalogue
// number is typed, and opens it.
#include "downloaders/download_and_show.h"
#include "platform/win32.h"

namespace {

constexpr downloaders::Downloader orbiview2 = {
    108,  // progress template
    {{104, downloaders::Service::satellite_tracking,
      "/orbitdisplay.aspx?icon=default&width=1000&height=500&mode=M&satid=", "latestsat.bmp", 103}},
    1,
    {102, 107}, 2,  // Close, and OK of the help dialog
    105, 106,       // Help opens template 106
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return downloaders::run_downloader<orbiview2>(instance);
}
