#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The reusable cells of a table or collection view, by reuse identifier: the ways to make a new cell
// registered per identifier, and the cells let go by their view waiting to be handed out again. A
// waiting cell is prepared for reuse (prepareForReuse) when it is handed out. A factory is given the
// identifier and must make the cell with it, as the platform makes a registered class.
template <typename Cell> class ZLVReuseQueue {
public:
    using Factory = std::function<std::shared_ptr<Cell>(const std::string& reuseIdentifier)>;

    void registerFactory(const std::string& identifier, Factory factory) {
        _factories[identifier] = std::move(factory);
    }
    bool isRegistered(const std::string& identifier) const { return _factories.count(identifier) != 0; }

    // A waiting cell of that identifier, else a new one of its factory, else none.
    std::shared_ptr<Cell> dequeue(const std::string& identifier) {
        auto& waiting = _waiting[identifier];
        if (!waiting.empty()) {
            auto cell = std::move(waiting.back());
            waiting.pop_back();
            cell->prepareForReuse();
            return cell;
        }
        const auto factory = _factories.find(identifier);
        return factory != _factories.end() && factory->second ? factory->second(identifier) : nullptr;
    }
    // Cells without a reuse identifier are let go.
    void enqueue(std::shared_ptr<Cell> cell) {
        if (cell && !cell->reuseIdentifier().empty()) {
            _waiting[cell->reuseIdentifier()].push_back(std::move(cell));
        }
    }
    size_t waitingCount(const std::string& identifier) const {
        const auto at = _waiting.find(identifier);
        return at == _waiting.end() ? 0 : at->second.size();
    }

private:
    std::map<std::string, Factory> _factories;
    std::map<std::string, std::vector<std::shared_ptr<Cell>>> _waiting;
};
