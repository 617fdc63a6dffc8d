#pragma once
// ProgressTransfer: export and import of the player's progress from inside the game,
// on the kept service object "ProgressTransfer" (the settings drawer's two buttons call
// OnExportProgress and OnImportProgress). There is no file dialog: an export goes to a
// dated file in the documents folder and its panel shows the path; an import lists the
// progress files found there, newest first, and asks before one replaces the progress.
// Both panels lie over whatever scene is open.
#include <memory>
#include <string>
#include <vector>
#include "engine/object.h"
#include "state/progress_file.h"

namespace kiru {
class Overlay;
}

class ProgressTransfer : public kiru::Component {
public:
    // The run's progress transfer, set when its object is created.
    static inline ProgressTransfer* instance = nullptr;
    // Files the list shows at most (the newest).
    static constexpr int kListed = 5;

    // The folder exports go to and imports are listed from; empty: the port's place for
    // progress files (a desktop's documents folder).
    std::string folder;

    ProgressTransfer();
    ~ProgressTransfer() override;
    void awake() override;

    // Writes the progress to a new dated file in the folder and shows where it went.
    void OnExportProgress();
    // Shows the progress files of the folder, newest first, to choose one from.
    void OnImportProgress();
    // Asks whether the listed file `index` (0 = newest) is to replace the progress.
    void ChooseFile(int index);
    // Imports the chosen file; the scene is loaded again so every screen shows the new progress.
    void ConfirmImport();
    // Closes whichever panel is open.
    void ClosePanels();

    // The folder in use.
    std::string exportFolder() const;
    // The progress files in `dir`, newest first (by time written, then name).
    static std::vector<std::string> progressFiles(const std::string& dir);
    // The files the open list shows, newest first.
    const std::vector<std::string>& listed() const { return listed_; }
    // The line the list shows for a file: its date, stars and worlds, or that it is damaged.
    std::string describe(const kiru::ProgressFile::Summary& file, const std::string& path) const;
    bool messageShown() const;
    bool listShown() const;

private:
    void showMessage(const std::string& titleKey, const std::string& bodyKey, const std::string& detail);
    void showList();
    void showConfirm();
    kiru::Overlay& messagePanel();
    kiru::Overlay& listPanel();

    std::unique_ptr<kiru::Overlay> message_, list_;
    std::vector<std::string> listed_;
    std::vector<kiru::ProgressFile::Summary> summaries_;  // of each listed file
    int more_ = 0;
    std::string chosen_;
};
