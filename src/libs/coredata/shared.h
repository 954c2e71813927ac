#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace coredata {

/** Puts every value of the working context (every Shared and SharedList of
 *  the program, whichever library declares it) back to the value it started
 *  with, and clears this thread's print description lines. Run between two
 *  sessions of work in one process: the tests run it before each test. */
void resetWorkingContext();

namespace Internal {
/** Each Shared and SharedList enters here at its construction and leaves at
 *  its destruction, with the way to put it back to its first value. */
void enterContext(const void *value, std::function<void()> reset);
void leaveContext(const void *value);
} // namespace Internal

/** A value of the working context that windows on several threads read and
 *  write. Every access takes a copy under the lock; a test-and-set is one call
 *  (`exchange`, `update`). */
template <class T>
class Shared {
public:
    Shared() : Shared(T{}) {}
    explicit Shared(T initial) : m_value(initial), m_initial(std::move(initial))
    {
        Internal::enterContext(this, [this] { set(m_initial); });
    }
    ~Shared() { Internal::leaveContext(this); }
    Shared(const Shared &) = delete;
    Shared &operator=(const Shared &) = delete;

    T get() const { std::lock_guard l(m_mutex); return m_value; }
    void set(T value) { std::lock_guard l(m_mutex); m_value = std::move(value); }
    T exchange(T value) { std::lock_guard l(m_mutex); std::swap(m_value, value); return value; }
    /** Applies `f` to the value under the lock and returns its result. */
    template <class F> auto update(F f) { std::lock_guard l(m_mutex); return f(m_value); }

    operator T() const { return get(); }
    Shared &operator=(T value) { set(std::move(value)); return *this; }

private:
    mutable std::mutex m_mutex;
    T m_value{};
    const T m_initial{};
};

/** A program-wide list (queue) shared by threads: whole-list copies out and in. */
template <class T>
class SharedList {
public:
    SharedList() { Internal::enterContext(this, [this] { clear(); }); }
    ~SharedList() { Internal::leaveContext(this); }
    SharedList(const SharedList &) = delete;
    SharedList &operator=(const SharedList &) = delete;

    std::vector<T> get() const { std::lock_guard l(m_mutex); return m_rows; }
    void set(std::vector<T> rows) { std::lock_guard l(m_mutex); m_rows = std::move(rows); }
    void append(T row) { std::lock_guard l(m_mutex); m_rows.push_back(std::move(row)); }
    void clear() { std::lock_guard l(m_mutex); m_rows.clear(); }
    std::size_t size() const { std::lock_guard l(m_mutex); return m_rows.size(); }
    template <class F> auto update(F f) { std::lock_guard l(m_mutex); return f(m_rows); }

private:
    mutable std::mutex m_mutex;
    std::vector<T> m_rows;
};

/** One row of a filter tree (`FD:`): depth 0 is the root, a negative depth
 *  the same depth shown collapsed. POLE names a column of the browse's fixed
 *  list, WARUNEK an operator code of the filter's fixed list, WARTOSC the
 *  plain value: the three never become statement text. */
struct FiltrDrzewoRow {
    QString DISPLAY;          // up to 100
    std::uint8_t IKONA = 1;
    long POZIOM = 0;
    long LP = 0;
    QString POLE;             // up to 50
    QString WARTOSC;          // up to 50
    QString WARUNEK;          // up to 3 in the exchange, 2 in a browse's tree
};

/** `GGG:FILTR_DRZEWO_UNI`: the exchange of whole trees, one per browse id. */
class FiltrDrzewoUni {
public:
    std::vector<FiltrDrzewoRow> get(long browse) const
    {
        std::lock_guard l(m_mutex);
        auto it = m_trees.find(browse);
        return it == m_trees.end() ? std::vector<FiltrDrzewoRow>{} : it->second;
    }
    void set(long browse, std::vector<FiltrDrzewoRow> rows)
    {
        std::lock_guard l(m_mutex);
        m_trees[browse] = std::move(rows);
    }
    void clear(long browse) { set(browse, {}); }

private:
    mutable std::mutex m_mutex;
    std::map<long, std::vector<FiltrDrzewoRow>> m_trees;
};

} // namespace coredata
