// trackbuilder: generates track scenes and their resources from compact track sources.
//
//   trackbuilder --out CONTENT_DIR [--services FRAGMENT.json] [--resources DIR] TRACK.track.json...
//
// --resources is where the services' templates are read from (default CONTENT_DIR/resources):
// a championship track's race screen is written out from its template with the track number.
// Writes CONTENT_DIR/resources/Tracks/Surfaces/ (shared surfaces), and for each track
// CONTENT_DIR/scenes/<name>.json and CONTENT_DIR/resources/Tracks/<name>/. The same inputs
// give the same bytes.
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RaceServices.h"
#include "SceneryKit.h"
#include "SurfaceLibrary.h"
#include "TrackBuilder.h"

using namespace paddock::trackbuilder;
using ordered_json = nlohmann::ordered_json;

namespace {

// Returns 2 for a bad command line, which callers can tell from the 1 of a failed build.
int Usage() {
    std::cerr
        << "usage: trackbuilder --out CONTENT_DIR [--services FRAGMENT.json] [--resources DIR] "
           "TRACK.track.json...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, servicesFile, resources;
    std::vector<std::string> tracks;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--services" && i + 1 < argc) {
            servicesFile = argv[++i];
        } else if (a == "--resources" && i + 1 < argc) {
            resources = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            tracks.push_back(a);
        }
    }
    if (out.empty() || tracks.empty()) return Usage();

    ordered_json services = ordered_json::array();
    if (!servicesFile.empty()) {
        std::string err;
        if (!RaceServices::Read(servicesFile, services, err)) {
            std::cerr << "trackbuilder: " << err << "\n";
            return 1;
        }
    }
    if (resources.empty()) resources = out + "/resources";

    std::vector<std::string> errors;
    if (!SurfaceLibrary::Write(out, errors) || !SceneryKit::Write(out, errors)) {
        for (const std::string& e : errors) std::cerr << "trackbuilder: " << e << "\n";
        return 1;
    }
    int failed = 0;
    for (const std::string& file : tracks) {
        errors.clear();
        std::string summary;
        if (TrackBuilder::Build(file, out, services, resources, errors, summary)) {
            std::printf("trackbuilder: %s\n", summary.c_str());
            continue;
        }
        for (const std::string& e : errors) std::cerr << "trackbuilder: " << e << "\n";
        ++failed;
    }
    return failed ? 1 : 0;
}
