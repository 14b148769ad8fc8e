#pragma once

// The sample site as the widget demo's backend serves it: a copy of resources/sample-site's content and
// map in a folder of the run, whose global configuration switches augmented reality on and first names
// no style address for the map (the map has nothing to load), until publishStyleAddress() puts the site's own
// address back under a newer configuration version, as a backend publishes a change: the library takes it at
// its next content load. The development backend reads the files at each request.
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

private:
    std::string _folder;
    std::string _configuration; // the configuration as the site has it
};
