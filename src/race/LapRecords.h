#pragma once
// The ten best laps of each track with the car, the race type and the date, kept in the profile
// beside the track's best time, which stays the best of them.
//
// The value is one line per lap, fastest first: the time in seconds, the car, the race type
// (as RaceType spells it) and the date (YYYY-MM-DD), separated by tabs.
#include <string>
#include <string_view>
#include <vector>

namespace paddock {

class LapRecords {
  public:
    static constexpr size_t kKept = 10;

    struct Record {
        float time = 0;  ///< (s)
        std::string car;
        std::string raceType;
        std::string date;
        bool operator==(const Record&) const = default;
    };

    /// The records in `text`; a line that cannot be read is left out and counted in `unread`.
    static std::vector<Record> Parse(std::string_view text, int* unread = nullptr);
    static std::string Serialize(const std::vector<Record>& records);
    /// Puts `record` in its place by time, after any of the same time, and keeps the ten best.
    /// Its place from 1, or 0 when it is not among them.
    static int Insert(std::vector<Record>& records, Record record);

    /// The records of `track` from the profile. A profile from before the records holds only a
    /// best time: that lap is the first record, its car and date unknown.
    static std::vector<Record> Load(const std::string& track);
    /// Adds a lap of `track` to the profile's records; its place from 1, or 0.
    static int Add(const std::string& track, Record record);

    /// Today's local date as the records keep it.
    static std::string Today();
    /// "01:02:34  Car  Time Trial  2024-05-01": a line of the track list.
    static std::string Line(const Record& record);
};

}  // namespace paddock
