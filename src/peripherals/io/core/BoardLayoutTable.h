#pragma once
// The I/O panel's layout of each known board model: which points share one terminal for input
// and output, and the group captions above the LEDs and below the switches ("NPN in", "Relay
// out" ...). Every expansion of a model ("+16ZENDO" .. "+64ZENDO") is a row of its own.
#include <QList>
#include <QString>

namespace morva {

enum class IoPanelRow { Outputs, Inputs };

// One group of points under one caption; first == last for a single point.
struct GroupCaption {
    int last = 0;
    int first = 0;
    QString caption;
    int helpId = 0; // the help page a double-click opens; 0 none
};

struct BoardLayout {
    QString key;              // the model name in upper case
    int bidirectionalFirst = -1; // -1: no shared points
    int bidirectionalLast = -1;
    QList<GroupCaption> outputs; // in the order their labels are handed out
    QList<GroupCaption> inputs;
};

// Every row, base models and their expansions.
const QList<BoardLayout>& BoardLayoutTable();

// The row whose key equals the text exactly (no trimming, no case folding); null when none.
const BoardLayout* FindBoardLayout(const QString& key);

// Names that stand for no known model but show no message: the empty name, "RAROR", "BA7638"
// and "MORVA".
bool IsSilentBoardName(const QString& key);

} // namespace morva
