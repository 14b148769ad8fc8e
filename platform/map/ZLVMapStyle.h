#pragma once

#include "platform/map/ZLVMapResourceLoader.h"
#include "platform/map/ZLVMapSource.h"
#include "platform/map/ZLVMapStyleLayer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ZLVImage;

// What a map shows, as data: its sources by identifier and its layers in drawing order (the first at
// the bottom). Read from a style document (ZLVMapStyleDocument) or built by code.
//
// Identifiers are unique among the sources and among the layers: adding a second source or layer of an
// identifier the style holds is refused (false, and a log line), as is inserting next to a layer the
// style does not hold. A layer may name a source the style does not have (yet): it draws nothing until
// the source is added. Sources and layers belong to one style at a time; removing frees them for
// another.
//
// A map view gives its style a way to fetch resources (setResourceFetcher); vector tile sources then
// fetch their tile sets through it. Every change of the style, its layers or its sources raises
// revision() and calls the change handler, so the map draws the change in its next frame.
//
// Main thread only. Made through create and held in shared pointers.
class ZLVMapStyle : public std::enable_shared_from_this<ZLVMapStyle> {
public:
    using ResourceCompletion = std::function<void(const ZLVMapResourceLoader::Result& result)>;
    // Fetches the resource at an address and calls the completion with the result, later, on the main
    // thread.
    using ResourceFetcher = std::function<void(const std::string& address, ResourceCompletion completion)>;

    static std::shared_ptr<ZLVMapStyle> create(std::string name = "");

    const std::string& name() const { return _name; }

    const std::vector<std::shared_ptr<ZLVMapSource>>& sources() const { return _sources; }
    std::shared_ptr<ZLVMapSource> sourceWithIdentifier(const std::string& identifier) const;
    bool addSource(const std::shared_ptr<ZLVMapSource>& source);
    bool removeSource(const std::shared_ptr<ZLVMapSource>& source);

    // Bottom to top.
    const std::vector<std::shared_ptr<ZLVMapStyleLayer>>& layers() const { return _layers; }
    std::shared_ptr<ZLVMapStyleLayer> layerWithIdentifier(const std::string& identifier) const;
    // On top of every layer.
    bool addLayer(const std::shared_ptr<ZLVMapStyleLayer>& layer);
    // Just above, or just below, `sibling`.
    bool insertLayerAbove(const std::shared_ptr<ZLVMapStyleLayer>& layer,
                          const std::shared_ptr<ZLVMapStyleLayer>& sibling);
    bool insertLayerBelow(const std::shared_ptr<ZLVMapStyleLayer>& layer,
                          const std::shared_ptr<ZLVMapStyleLayer>& sibling);
    bool removeLayer(const std::shared_ptr<ZLVMapStyleLayer>& layer);

    // Images that symbol layers name (iconImageName): setting one of a name the style holds replaces
    // it; none when the style has no image of that name.
    void setImage(const std::string& name, std::shared_ptr<ZLVImage> image);
    std::shared_ptr<ZLVImage> imageForName(const std::string& name) const;
    void removeImageForName(const std::string& name);

    // Raised by every change.
    uint64_t revision() const { return _revision; }
    void setChangeHandler(std::function<void()> handler) { _changeHandler = std::move(handler); }
    void setResourceFetcher(ResourceFetcher fetcher);
    bool canFetchResources() const { return static_cast<bool>(_fetcher); }
    // Fetches through the fetcher; a failed result at once when there is none.
    void fetchResource(const std::string& address, ResourceCompletion completion) const;

    // The style as text for tests and logs: its name, then one line per source ("source <id> shape" or
    // "source <id> vector <address>") and one per layer, bottom to top (ZLVMapStyleLayer::description).
    std::string description() const;

private:
    friend class ZLVMapSource;
    friend class ZLVMapStyleLayer;

    explicit ZLVMapStyle(std::string name) : _name(std::move(name)) {}
    bool insertLayerAt(const std::shared_ptr<ZLVMapStyleLayer>& layer, size_t index);
    // At the sibling's place (offset 0: below it) or just above it (offset 1).
    bool insertLayerNextTo(const std::shared_ptr<ZLVMapStyleLayer>& layer,
                           const std::shared_ptr<ZLVMapStyleLayer>& sibling, size_t offset);
    // Index of `layer` in _layers, or the size when it is not there.
    size_t indexOf(const std::shared_ptr<ZLVMapStyleLayer>& layer) const;
    void noteChange();

    const std::string _name;
    std::vector<std::shared_ptr<ZLVMapSource>> _sources;
    std::vector<std::shared_ptr<ZLVMapStyleLayer>> _layers;
    std::map<std::string, std::shared_ptr<ZLVImage>> _images;
    uint64_t _revision = 0;
    std::function<void()> _changeHandler;
    ResourceFetcher _fetcher;
};
