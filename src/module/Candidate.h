#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zrn::module {

//! One lookup field of a module's range (the belt type, its sprocket, its bore), in the order
//! a user picks them.
struct CandidateChoice {
    std::string field;    //!< lookup field of `cds_invoer`
    std::string titleKey; //!< language key of its column title
};

//! A figure that decides between the candidates of a range.
struct CandidateColumn {
    std::string titleKey; //!< language key of the column title
    //! Result field of `cds_invoer`, or "nested.field": the highest value over the rows of the
    //! record's nested field (the belt's load rows).
    std::string field;
    bool load = false; //!< a load as % of the allowed; the highest of them ranks a candidate
};

//! How far a candidate's calculation came.
enum class CandidateOutcome {
    Complete, //!< the pass ran to its end without a warning
    Warned,   //!< the pass ran to its end with warnings
    Stopped,  //!< the pass stopped, or the project lacks an input this candidate needs
};

//! One candidate of a range, calculated for the project.
struct Candidate {
    std::vector<std::string> keys;  //!< the key picked per choice ("" where the list had none)
    std::vector<std::string> texts; //!< what each lookup list shows for its key
    CandidateOutcome outcome = CandidateOutcome::Stopped;
    std::string reason;                         //!< why it stopped
    std::vector<std::string> warnings;          //!< the pass's warnings, one per line
    std::vector<std::optional<double>> figures; //!< per column, metric; none when stopped
    std::optional<double> load;                 //!< the highest load figure
};

//! Told as the selection goes: how many rows of the first choice's list (the belt types) are
//! done, of how many. May throw to end the selection (the project is then put back as it was).
using CandidateProgress = std::function<void(int done, int total)>;

//! Orders candidates as they are offered: complete without a warning first, then with
//! warnings, each by its highest load (lowest first, none last); those that stop last. Equal
//! candidates keep their order in the range.
void RankCandidates(std::vector<Candidate>& candidates);

} // namespace zrn::module
