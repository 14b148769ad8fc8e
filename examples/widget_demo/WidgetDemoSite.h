#pragma once

// The sample site as the widget demo's backend serves it: a copy of resources/sample-site's content and
// map in a folder of the run. Its global configuration switches augmented reality on (the sample site
// leaves it to the library's default: off), and two things are withheld from the start: the global
// configuration names no style address for the map (the map has nothing to load), and the mall's
// routing graph is an empty list (the site has no route; its places, outlines and beacons stay as they
// are, so the content loads and the positioning works). publishStyleAddress() and publishGraph() each
// put the site's own text back under a newer version, as a backend publishes a change: the library
// takes it at its next content load. The development backend reads the files at each request.
//
// One thread at a time.

#include <string>

class WidgetDemoSite {
public:
    // Copies the site from `source` (the folder holding content/ and map/) into `folder`; false, with
    // `error` set, when the copy or the withholding failed.
    bool prepare(const std::string& source, const std::string& folder, std::string& error);
    // The folder to serve (it holds content/ and map/).
    const std::string& folder() const { return _folder; }
    // False, with `error` set, when the files could not be written.
    bool publishStyleAddress(std::string& error);
    bool publishGraph(std::string& error);

private:
    std::string _folder;
    std::string _configuration; // the configuration as the site has it
    std::string _graphs;        // the mall's graph as the site has it
};
