// The league as a tenth year finds it, set up once for the whole benchmark process: with STRANDEL_CAREER naming the
// folder of a career that `strandel-sim --out` saved, that career as its save loads; else the starter franchise with
// ten seasons of statistics that fill nine tenths of each table's room, the week's box scores and the teams' season
// lines. Each benchmark starts the menus' runtime on it and stops it again.
#pragma once

namespace bench {

/// Sets the league up on the first call; false when it could not be, then and on every later call.
[[nodiscard]] bool TenthYearReady();
/// Whether the league is a career that the career driver saved.
[[nodiscard]] bool TenthYearIsSavedCareer();

/// The menus' runtime on the tenth year, with the front end's texts, for one benchmark.
class TenthYearMenus {
public:
    TenthYearMenus();
    ~TenthYearMenus();
    TenthYearMenus(const TenthYearMenus&) = delete;
    TenthYearMenus& operator=(const TenthYearMenus&) = delete;
    [[nodiscard]] bool Ready() const { return ready_; }

private:
    bool ready_ = false;
};

}  // namespace bench
