#pragma once
// A list that is shared by whoever holds it, like a reference-typed list: a static set to a component's
// list is that very list, so taking entries through one holder shortens it for the other.

#include <memory>
#include <vector>

namespace lh {

template <class T>
class List {
public:
    List() : items(std::make_shared<std::vector<T>>()) {}
    List(std::initializer_list<T> init) : items(std::make_shared<std::vector<T>>(init)) {}

    int Count() const { return static_cast<int>(items->size()); }
    bool Empty() const { return items->empty(); }
    T& operator[](int i) { return (*items)[static_cast<size_t>(i)]; }
    const T& operator[](int i) const { return (*items)[static_cast<size_t>(i)]; }
    void Add(T value) { items->push_back(std::move(value)); }
    void RemoveAt(int i) { items->erase(items->begin() + i); }
    void Clear() { items->clear(); }
    auto begin() { return items->begin(); }
    auto end() { return items->end(); }
    auto begin() const { return items->cbegin(); }
    auto end() const { return items->cend(); }
    std::vector<T>& Items() { return *items; }
    const std::vector<T>& Items() const { return *items; }
    // The same list object, not merely equal contents.
    bool SameListAs(const List& o) const { return items == o.items; }
    // A separate list with the same entries.
    List Copy() const {
        List c;
        *c.items = *items;
        return c;
    }

private:
    std::shared_ptr<std::vector<T>> items;
};

}  // namespace lh
