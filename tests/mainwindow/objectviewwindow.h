#pragma once

// A main window of the build tests that opens a built program as the
// product layer's windows do (an ELF view over the file, each open its own
// view), counting the views it hands out and gets back.

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarfobjectfileinterface.h"
#include "support/hexception.h"
#include "tests/mainwindow/buildtestfixture.h"

#include <memory>
#include <utility>
#include <vector>

class ObjectViewWindow : public BuildTestWindow
{
public:
    ObjectFileInterface *openObjectFile(const Path &path, bool) override
    {
        auto file = std::make_unique<ElfDwarfFile>(path);
        try {
            file->load(true, 0, false, false, false, 0);
        } catch (const HException &) {
            return nullptr;
        }
        auto view = std::make_unique<ElfDwarfObjectFileInterface>(file.get());
        ObjectFileInterface *handed = view.get();
        open.push_back({std::move(file), std::move(view)});
        ++opened;
        return handed;
    }
    void closeObjectFile(ObjectFileInterface *closed) override
    {
        for (auto it = open.begin(); it != open.end(); ++it) {
            if (it->second.get() == closed) {
                open.erase(it);
                ++closes;
                return;
            }
        }
    }
    std::vector<std::pair<std::unique_ptr<ElfDwarfFile>, std::unique_ptr<ElfDwarfObjectFileInterface>>> open;
    int opened = 0;
    int closes = 0;
};
