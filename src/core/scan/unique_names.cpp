#include "core/scan/unique_names.h"

#include "core/ede/published_names.h"

#include <map>
#include <optional>
#include <set>
#include <utility>

namespace tessaril {
namespace {

using Place = std::pair<std::size_t, std::size_t>; // node, variable

// The network as the device would publish it with every node and record enabled:
// a record left off now may be switched on later.
std::vector<TNodo> all_enabled(const std::vector<TNodo>& network)
{
    auto copy = network;
    for (auto& node : copy) {
        node.Enable = true;
        for (auto& variable : node.Var_List)
            variable.Enable = true;
    }
    return copy;
}

class Renamer {
public:
    Renamer(std::vector<TNodo>& network, std::size_t added_from, std::span<const std::string> tags)
        : network_(network), added_from_(added_from), tags_(tags)
    {
    }

    // The places of added records in a clash: each finding's record, and the
    // record that had the name first when it is an added one too.
    std::set<Place> clashing() const
    {
        std::set<Place> places;
        for (const auto& finding : duplicates()) {
            if (auto at = added(finding.place))
                places.insert(*at);
            if (finding.first)
                if (auto at = added(*finding.first))
                    places.insert(*at);
        }
        return places;
    }

    // The added records that still share their name with an earlier object.
    std::set<Place> clashes_left() const
    {
        std::set<Place> places;
        for (const auto& finding : duplicates())
            if (auto at = added(finding.place))
                places.insert(*at);
        return places;
    }

    void rename(const Place& place, const std::string& prefix)
    {
        auto& name = network_[place.first].Var_List[place.second].Description;
        const auto original = originals_.try_emplace(place, name).first;
        name = prefix;
        name += ' ';
        name += original->second;
    }

    const std::string& tag(const Place& place) const { return tags_[place.first - added_from_]; }

    std::vector<RenamedRecord> renamed() const
    {
        std::vector<RenamedRecord> out;
        for (const auto& [place, original] : originals_)
            out.push_back({place.first, place.second, network_[place.first].Var_List[place.second].Description});
        return out;
    }

private:
    std::vector<PublishedNameFinding> duplicates() const
    {
        EdeSettings short_names;
        short_names.long_names = false;
        std::vector<PublishedNameFinding> found;
        for (auto& finding : published_name_findings(all_enabled(network_), short_names))
            if (finding.problem == NameProblem::Duplicate)
                found.push_back(std::move(finding));
        return found;
    }

    std::optional<Place> added(const NetworkPlace& place) const
    {
        if (place.node < added_from_ || !place.variable)
            return std::nullopt;
        return Place{place.node, *place.variable};
    }

    std::vector<TNodo>& network_;
    std::size_t added_from_;
    std::span<const std::string> tags_;
    std::map<Place, std::string> originals_; // the descriptions before renaming
};

} // namespace

std::vector<RenamedRecord> Make_Added_Names_Unique(std::vector<TNodo>& network, std::size_t added_from,
                                                   std::span<const std::string> tags)
{
    Renamer renamer(network, added_from, tags);
    for (const auto& place : renamer.clashing())
        renamer.rename(place, renamer.tag(place));
    // Records of one meter that still agree in their first characters: each of
    // the later ones takes the next number of its meter, the first keeps the tag.
    std::map<std::string, int> last_number;
    for (auto places = renamer.clashes_left(); !places.empty(); places = renamer.clashes_left())
        for (const auto& place : places) {
            const auto& tag = renamer.tag(place);
            const int number = last_number.try_emplace(tag, 1).first->second += 1;
            std::string numbered = tag;
            numbered += '.';
            numbered += std::to_string(number);
            renamer.rename(place, numbered);
        }
    return renamer.renamed();
}

} // namespace tessaril
