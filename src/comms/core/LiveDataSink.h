#pragma once
// Where the link hands the board's live data-memory reply (extended reply 3): the start address
// byte followed by the data bytes. It is taken in every link state.
#include <QByteArray>

namespace morva {

class LiveDataSink {
public:
    virtual ~LiveDataSink() = default;
    virtual void LiveDataFromBoard(const QByteArray& startAndData) = 0;
};

} // namespace morva
