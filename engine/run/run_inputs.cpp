/*
 * Turns the keyed list of input files into a run's source: entries are put in the order they were
 * added, their identities are gathered and sorted, and a callback hands them out singly.
 */
#include "engine/run/run_inputs.h"


#include <algorithm>
#include <memory>

RunInputs InputsOfFileList(const InputFileMap &list)
{
    std::vector<std::pair<int32_t, QueuedFile>> order;
    for (const auto &[path, entry] : list)
        order.push_back({entry.added, QueuedFile{path, entry.relativeFolder}});
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    auto files = std::make_shared<std::vector<QueuedFile>>();
    RunInputs inputs;
    for (auto &[added, file] : order) {
        // Must precede the move below, which empties the path.
        AddFileIdentities(inputs.identities, file.path);
        files->push_back(std::move(file));
    }
    std::sort(inputs.identities.begin(), inputs.identities.end());
    inputs.total = int32_t(files->size());
    // Copies of this callback share the files but each keeps its own position.
    inputs.next = [files, at = size_t(0)](QueuedFile &file) mutable {
        if (at >= files->size())
            return false;
        file = (*files)[at++];
        return true;
    };
    return inputs;
}
