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
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "CentreLine.h"
#include "RaceServices.h"
#include "SurfaceLibrary.h"
#include "TrackBuilder.h"
#include "TrackSource.h"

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

// Bad services or surfaces end the run, as they concern all tracks; a bad track is only counted
// and the next one is still tried.
int main(int argc, char** argv) {
    std::string out, servicesFile, resources;
    std::vector<std::string> tracks;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last, without its value, fails this test and those below it, then ends
        // in the usage message because it starts with a dash.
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

    // Without a fragment the services stay an empty array, and that is what the builder receives.
    ordered_json services = ordered_json::array();
    if (!servicesFile.empty()) {
        std::string err;
        if (!RaceServices::Read(servicesFile, services, err)) {
            std::cerr << "trackbuilder: " << err << "\n";
            return 1;
        }
    }
    // Filled in after the argument loop so that --out may stand anywhere on the command line.
    if (resources.empty()) resources = out + "/resources";

    std::vector<std::string> errors;
    if (!SurfaceLibrary::Write(out, errors)) {
        for (const std::string& e : errors) std::cerr << "trackbuilder: " << e << "\n";
        return 1;
    }
    int failed = 0;
    for (const std::string& file : tracks) {
        // Parse fails on any entry it finds, so messages left from one track would make the next
        // one fail.
        errors.clear();
        ordered_json doc;
        std::string err;
        if (!RaceServices::ReadJson(file, doc, err)) {
            std::cerr << "trackbuilder: " << err << "\n";
            ++failed;
            continue;
        }
        std::optional<TrackSource> src = TrackSource::Parse(nlohmann::json(doc), errors);
        // The build expects scenes/<stem>.json from <stem>.track.json.
        std::string stem = std::filesystem::path(file).filename().string();
        const std::string ext = ".track.json";
        // Other file names skip the comparison. The size test keeps the subtraction from wrapping:
        // oval.track.json has 15 characters and the ending 11, so the comparison starts at 4 and
        // leaves "oval".
        if (src && stem.size() > ext.size() &&
            stem.compare(stem.size() - ext.size(), ext.size(), ext) == 0) {
            stem.resize(stem.size() - ext.size());
            if (stem != src->name) {
                errors.push_back("/name: \"" + src->name + "\" must match the file name \"" + stem +
                                 "\"");
                // From here on an empty src or line marks failure, and each later step runs only
                // if the one before it left a value.
                src.reset();
            }
        }
        std::optional<CentreLine> line;
        if (src) line = CentreLine::Build(*src, errors);
        // A fresh copy for each track, so that the shared services go unchanged into the next
        // round. With track number 0 this copy is used as it is.
        ordered_json trackServices = services;
        if (line && src->trackNumber > 0 &&
            !RaceServices::WithTrackNumber(services, src->trackNumber, resources, trackServices,
                                           errors)) {
            line.reset();
        }
        if (line) {
            // The builder keeps references to the source and the centre line, so both must outlive
            // it.
            TrackBuilder builder(*src, *line);
            // Write relies on what Layout stored in the builder, so it runs only after Layout has
            // succeeded.
            if (builder.Layout(errors) && builder.Write(out, trackServices, errors)) {
                std::printf(
                    "trackbuilder: %s: lap %.0f m, %zu route nodes over %.0f m, %d grid slots\n",
                    src->name.c_str(), line->length(), builder.nodes().size(),
                    builder.racingLineLength(), src->gridSlots);
                // Skips the error report and the failure count below, which every other outcome
                // past parsing reaches.
                continue;
            }
        }
        for (const std::string& e : errors)
            std::cerr << "trackbuilder: " << file << ": " << e << "\n";
        ++failed;
    }
    // The count is reduced to 1 because many systems keep only the low 8 bits of an exit status,
    // where 256 failures would read as success.
    return failed ? 1 : 0;
}
