/*
 * Keeps a short list of the fastest laps for each track, stored as text with one line per lap:
 * time, car, race type and date, parted by tabs. Parse and Insert keep the list sorted from
 * fastest to slowest and cut to kKept entries. Add loads the list, inserts the lap and writes the
 * list back only if the lap found a place.
 */
#include "race/LapRecords.h"

#include <charconv>
#include <cmath>
#include <ctime>

#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "race/RaceManager.h"
#include "race/RaceTypeTable.h"

namespace paddock {

namespace {

// A tab or a line break inside a name would split the stored line.
std::string Field(std::string s) {
    for (char& c : s) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return s;
}

// Empty parts are kept, so two tabs in a row still mark an empty field, and empty text gives one
// empty part. The parts are views into `line` and must not outlive it.
std::vector<std::string_view> Split(std::string_view line, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = line.find(sep, start);
        parts.push_back(line.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

std::vector<LapRecords::Record> LapRecords::Parse(std::string_view text, int* unread) {
    std::vector<Record> records;
    int bad = 0;
    for (std::string_view line : Split(text, '\n')) {
        // Serialize ends each line with a break, so the last piece is normally empty and is no
        // error.
        if (line.empty()) continue;
        const std::vector<std::string_view> f = Split(line, '\t');
        Record r;
        const auto [end, ec] =
            f.empty() ? std::from_chars_result{nullptr, std::errc::invalid_argument}
                      : std::from_chars(f[0].data(), f[0].data() + f[0].size(), r.time);
        // The number must fill its whole field, so "61.2x" is refused. from_chars accepts "inf"
        // and "nan", hence the test for a finite time.
        if (f.size() != 4 || ec != std::errc() || end != f[0].data() + f[0].size() ||
            !std::isfinite(r.time) || r.time <= 0) {
            ++bad;
            continue;
        }
        r.car = f[1];
        r.raceType = f[2];
        r.date = f[3];
        // Going through Insert sorts the list and limits it, whatever the order of the stored
        // lines.
        Insert(records, std::move(r));
    }
    if (unread) *unread = bad;
    return records;
}

std::string LapRecords::Serialize(const std::vector<Record>& records) {
    std::string out;
    for (const Record& r : records) {
        char time[32];
        // The shortest text that reads back as the same float.
        const auto [end, ec] = std::to_chars(time, time + sizeof time, r.time);
        out.append(time, ec == std::errc() ? end : time);
        out.append(1, '\t').append(Field(r.car));
        out.append(1, '\t').append(Field(r.raceType));
        out.append(1, '\t').append(Field(r.date)).append(1, '\n');
    }
    return out;
}

// Expects a list sorted by time and returns the place from 1, or 0 when the lap is too slow to
// keep. A tie goes behind the laps already there: 61 added to 60, 61, 62 takes place 3, if that
// many are kept.
int LapRecords::Insert(std::vector<Record>& records, Record record) {
    size_t at = 0;
    while (at < records.size() && records[at].time <= record.time) ++at;
    if (at >= kKept) return 0;
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(at), std::move(record));
    // A full list has grown by one, so its slowest lap drops out.
    if (records.size() > kKept) records.resize(kKept);
    return static_cast<int>(at) + 1;
}

std::vector<LapRecords::Record> LapRecords::Load(const std::string& track) {
    int unread = 0;
    std::vector<Record> records =
        Parse(PlayerPrefs::GetString(ProfileKeys::LapRecords(track)), &unread);
    if (unread > 0) {
        Debug::LogWarning("The lap records of " + track + ": " + std::to_string(unread) +
                          " line(s) cannot be read and are left out.");
    }
    const float best = PlayerPrefs::GetFloat(ProfileKeys::BestTimeFloat(track));
    // With no readable records, the separately stored best time stands in as a lone entry without
    // car, type or date. Load does not store it, but a following Add saves it along with the new
    // lap if both are kept.
    if (records.empty() && std::isfinite(best) && best > 0) {
        records.push_back({best, "", "", ""});
    }
    return records;
}

int LapRecords::Add(const std::string& track, Record record) {
    std::vector<Record> records = Load(track);
    const int place = Insert(records, std::move(record));
    if (place > 0) PlayerPrefs::SetString(ProfileKeys::LapRecords(track), Serialize(records));
    return place;
}

std::string LapRecords::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &t);
    return buf;
}

std::string LapRecords::Line(const Record& record) {
    std::string type = record.raceType;
    for (const RaceTypeTable::Entry& e : RaceTypeTable::All()) {
        // Swaps the stored name for the one shown to players; a name that the table lacks is shown
        // as it is.
        if (type == e.name) type = e.displayName;
    }
    std::string line = RaceManager::FormatTime(record.time);
    for (const std::string& part : {record.car, type, record.date}) {
        // Empty parts are skipped with their spacing, so an entry made from the best time alone
        // shows just the time.
        if (!part.empty()) line.append("  ").append(part);
    }
    return line;
}

}  // namespace paddock
