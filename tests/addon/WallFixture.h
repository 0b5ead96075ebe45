// Walls of the stand-in host for the wall request and layer tests.
#pragma once

#include "AddonHost.h"
#include "host/HostCalls.h"

#include <picojson.h>

#include <string>

// The defaults describe an upright straight wall from (0,0) to (5,0), 0.32 thick and 3 high. The
// composite's skins 0.02 + 0.2 + 0.1 add up to the same 0.32.
struct WallSpec {
    API_Coord begin{0, 0};
    API_Coord end{5, 0};
    double arcAngle = 0.0;
    double thickness = 0.32;
    double height = 3.0;
    bool flipped = false;
    int32_t refLine = 0;
    double refLineOffset = 0.0;
    double slantAlpha = 1.5707963267948966;
    // The three skin thicknesses match the composite that WallTest::SetUp registers under index 1.
    bool composite = true; // skins 0.02, core 0.2, 0.1
    bool window = false;
};

// SetUp registers composite 1, whose middle skin carries the core flag. AddWall points composite
// walls at it by setting composite to 1.
class WallTest : public AddonTest {
  protected:
    void SetUp() override {
        AddonTest::SetUp();
        hostsim::Composite c;
        c.index = 1;
        c.name = "Plaster, concrete, insulation";
        c.skins = {{0.02, 0}, {0.2, hostsim::kSkinCoreFlag}, {0.1, 0}};
        project().composites.push_back(c);
    }

    API_Guid AddWall(const WallSpec& s) {
        const API_Guid g = project().AddElement(API_WallID);
        hostsim::Element* e = project().Find(g);
        e->wall.begC = s.begin;
        e->wall.endC = s.end;
        e->wall.angle = s.arcAngle;
        e->wall.thickness = s.thickness;
        e->wall.height = s.height;
        e->wall.flipped = s.flipped;
        e->wall.referenceLineLocation = s.refLine;
        e->wall.offsetFromOutside = s.refLineOffset;
        e->wall.slantAlpha = s.slantAlpha;
        e->wall.modelElemStructureType = s.composite ? API_CompositeStructure : API_BasicStructure;
        e->wall.composite = s.composite ? 1 : 0;
        // The one opening is the window that the polygon request tests subtract as 1.2 by 1.4 from
        // the 5 by 3 wall face.
        if (s.window)
            e->openings = {{2.0, 1.2, 0.9, 1.4}};
        // The shape is refreshed only after every field above is written, so it is built from the
        // final values.
        hostsim::RefreshShape(project(), *e);
        return g;
    }

    // The record is returned even when HostGetElement fails; the failure shows up only as a failed
    // expectation.
    HostElementRecord Record(const API_Guid& g) {
        HostElementRecord r{};
        r.header.guid = g;
        EXPECT_EQ(HostGetElement(&r), NoError);
        return r;
    }

    // A parse error fails the test and reports the error and the text, but the value is still
    // returned as it stands.
    static picojson::value Parse(const std::string& text) {
        picojson::value v;
        const std::string err = picojson::parse(v, text);
        EXPECT_TRUE(err.empty()) << err << ": " << text;
        return v;
    }
};
