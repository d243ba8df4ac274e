#pragma once
// The NVEM0 table of the current editor document as the tests serve it: the document registered
// under its slot answers GetNvem0Data; the marks of "not built" are counted.
#include "editor/core/DocumentRequests.h"
#include "peripherals/io/core/Nvem0Source.h"
#include "shell/core/windows/CallArgs.h"
#include "support/CurrentTestDocument.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/WindowRegistry.h"

namespace morva {

class RegistryNvem0Source : public Nvem0Source {
public:
    Nvem0Data GetNvem0Data() override
    {
        const int slot = test::CurrentDocument();
        if (slot <= 0 || Windows().Document(slot) == nullptr)
            return Nvem0Data::NoDocument;
        CallArgs args(3);
        switch (Windows().CallDocument(slot, RequestGetNvem0Data, args)) {
        case -2:
            return Nvem0Data::BuildFailed;
        case -1:
            return Nvem0Data::NoDirective;
        default:
            return Nvem0Data::Present;
        }
    }
    void MarkNvem0NotBuilt() override { ++marks; }

    int marks = 0;
};

} // namespace morva
