#include "wine_network.h"

#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "support/folder_files.h"
#include "support/headless_run.h"
#include "wine_session.h"

IsolatedRun run_in_wine_network(const std::string& ca_file, const std::string& hosts,
                                const std::function<bool(const std::vector<std::string>& own_prefix)>& body) {
    std::string etc = wine::fresh_folder();
    if (mkdir((etc + "/certs").c_str(), 0755) != 0) {
        ADD_FAILURE() << "no folder for the trust store in " << etc;
        return {};
    }
    std::ofstream(etc + "/certs/ca-certificates.crt") << file_text(ca_file);
    std::ofstream(etc + "/hosts") << hosts;
    std::string prefix = wine::fresh_folder() + "/prefix";
    const std::vector<std::string> own_prefix = {"WINEPREFIX=" + prefix};
    IsolatedRun isolated = run_in_private_network(
        {{etc + "/certs", "/etc/ssl/certs"}, {etc + "/hosts", "/etc/hosts"}}, [&] {
            struct StopServer {
                const std::vector<std::string>& env;
                ~StopServer() { wine::stop_server(env); }
            } stop_at_end{own_prefix};
            std::string not_booted;
            EXPECT_TRUE(wine::boot_prefix(own_prefix, not_booted)) << not_booted;
            return body(own_prefix);
        });
    run_program("/bin/rm", "", {}, "", {"-rf", prefix});
    return isolated;
}
