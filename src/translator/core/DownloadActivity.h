#pragma once
// Whether a program is being sent to a board: the board link alone knows, and the translator asks
// it (a translation is refused while one is under way).
namespace morva {

class DownloadActivity {
public:
    virtual ~DownloadActivity() = default;
    virtual bool DownloadUnderWay() const = 0;
};

} // namespace morva
