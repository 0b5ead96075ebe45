// The 3D model and composite services: what a plug-in reads back through
// the body matrix and the model offset must be the model's body in plan.
#include "FakePluginFixture.h"

#include <cmath>

namespace {

// Builds walls in the simulated host project and reads their 3D bodies back through the host's
// service table the way a plug-in would, then compares them with the bodies the project itself
// holds. ReadBack must fetch the body record first, because its vertex, edge and polygon counts
// bound every later 1-based lookup. It then maps each vertex through the body's 3x4 matrix plus
// the "GOFS" model offset, and each normal through the matrix's rotation only. The other tests
// cover error codes for elements or indices the service cannot answer, and check that a
// composite's skins come back in a memo-tagged handle that DisposeAttributeDefs releases.
class ModelViewServicesTest : public FakePluginTest {
  protected:
    const HostNamedServices& t() { return host.Table(); }

    // Stores arcAngle as the wall's angle and gives every wall a thickness of 0.3, a height of 2.5
    // and one opening. RefreshShape rebuilds the body from these edits, so bodies.front()
    // afterwards matches what the services report.
    API_Guid Wall(API_Coord begin, API_Coord end, double arcAngle = 0.0) {
        const API_Guid g = host.project().AddElement(API_WallID);
        hostsim::Element* e = host.project().Find(g);
        e->wall.begC = begin;
        e->wall.endC = end;
        e->wall.angle = arcAngle;
        e->wall.thickness = 0.3;
        e->wall.height = 2.5;
        e->openings = {{0.8, 1.0, 0.9, 1.2}};
        hostsim::RefreshShape(host.project(), *e);
        return g;
    }

    // The body as a plug-in reads it: vertices through the matrix plus the
    // model offset, normals through the matrix's turn.
    hostsim::ElementBody ReadBack(int32_t bodyNumber) {
        hostsim::ElementBody out;
        Host3DComponentRecord c{};
        c.header = {API_BodyID, bodyNumber};
        // The body record comes first: its nVert, nEdge and nPgon bound the loops below, and
        // RefusesWhatItCannotAnswer shows that a vertex asked for before any body is refused.
        EXPECT_EQ(t().Get3DComponent(host.Token(), &c), NoError);
        const API_BodyType body = c.body;
        const double* m = body.tmx;
        API_Coord off{};
        // The offset is an API_Coord with only x and y, so it shifts vertices in plan and z comes
        // from the matrix alone.
        EXPECT_EQ(t().Database(host.Token(), FourCC("GOFS"), &off, nullptr), NoError);
        for (int32_t i = 1; i <= body.nVert; ++i) {
            c.header = {API_VertID, i};
            EXPECT_EQ(t().Get3DComponent(host.Token(), &c), NoError);
            const API_VertType v = c.vert;
            // Row-major 3x4 matrix with the translation in m[3], m[7] and m[11]. For example, a
            // vertex at local (0,0,0) with the first test's offset lands at (m[3] + 12.5, m[7] -
            // 7.25, m[11]).
            out.vertices.push_back({m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3] + off.x,
                                    m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7] + off.y,
                                    m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11]});
        }
        for (int32_t i = 1; i <= body.nEdge; ++i) {
            c.header = {API_EdgeID, i};
            EXPECT_EQ(t().Get3DComponent(host.Token(), &c), NoError);
            out.edges.push_back({c.edge.vert1, c.edge.vert2});
        }
        for (int32_t i = 1; i <= body.nPgon; ++i) {
            c.header = {API_PgonID, i};
            EXPECT_EQ(t().Get3DComponent(host.Token(), &c), NoError);
            const API_PgonType p = c.pgon;
            // A negative ivect means the polygon reuses a stored vector turned around. For
            // example, ivect -2 reads vector 2 and s negates it.
            c.header = {API_VectID, std::abs(p.ivect)};
            EXPECT_EQ(t().Get3DComponent(host.Token(), &c), NoError);
            const double s = p.ivect < 0 ? -1.0 : 1.0;
            const API_VectType n{s * c.vect.x, s * c.vect.y, s * c.vect.z};
            // Normals are directions, so only the rotation part (m[0..2], m[4..6], m[8..10])
            // applies, with no translation or offset.
            out.normals.push_back({m[0] * n.x + m[1] * n.y + m[2] * n.z,
                                   m[4] * n.x + m[5] * n.y + m[6] * n.z,
                                   m[8] * n.x + m[9] * n.y + m[10] * n.z});
            std::vector<int32_t> refs;
            // fpedg..lpedg is an inclusive range of polygon-edge records. Their pedg values are
            // kept as read, so polygons compare as raw reference lists.
            for (int32_t k = p.fpedg; k <= p.lpedg; ++k) {
                c.header = {API_PedgID, k};
                EXPECT_EQ(t().Get3DComponent(host.Token(), &c), NoError);
                refs.push_back(c.pedg.pedg);
            }
            out.polygons.push_back(refs);
        }
        return out;
    }

    void ExpectSameBody(const hostsim::ElementBody& got, const hostsim::ElementBody& want) {
        // The ASSERT returns before the loop can index past the shorter vector.
        ASSERT_EQ(got.vertices.size(), want.vertices.size());
        for (std::size_t i = 0; i < want.vertices.size(); ++i) {
            EXPECT_NEAR(got.vertices[i].x, want.vertices[i].x, 1e-9) << i;
            EXPECT_NEAR(got.vertices[i].y, want.vertices[i].y, 1e-9) << i;
            EXPECT_NEAR(got.vertices[i].z, want.vertices[i].z, 1e-9) << i;
        }
        ASSERT_EQ(got.edges.size(), want.edges.size());
        for (std::size_t i = 0; i < want.edges.size(); ++i) {
            EXPECT_EQ(got.edges[i].vert1, want.edges[i].vert1);
            EXPECT_EQ(got.edges[i].vert2, want.edges[i].vert2);
        }
        EXPECT_EQ(got.polygons, want.polygons);
        ASSERT_EQ(got.normals.size(), want.normals.size());
        for (std::size_t i = 0; i < want.normals.size(); ++i) {
            EXPECT_NEAR(got.normals[i].x, want.normals[i].x, 1e-9) << i;
            EXPECT_NEAR(got.normals[i].y, want.normals[i].y, 1e-9) << i;
            EXPECT_NEAR(got.normals[i].z, want.normals[i].z, 1e-9) << i;
        }
    }
};

// A non-zero offset makes a dropped offset visible. The three walls cover an oblique wall, one
// drawn backwards along -x, and a curved one.
TEST_F(ModelViewServicesTest, BodiesReadBackInPlanThroughMatrixAndOffset) {
    host.project().modelOffset = {12.5, -7.25};
    const API_Guid first = Wall({1, 2}, {4, 6});
    const API_Guid along = Wall({0, 0}, {-5, 0}); // drawn along -x
    const API_Guid curved = Wall({0, 0}, {4, 0}, -1.2);
    int32_t number = 0;
    for (const API_Guid& g : {first, along, curved}) {
        SCOPED_TRACE(++number);
        Host3DInfoRecord info{};
        ASSERT_EQ(t().GetElement3DInfo(host.Token(), &g, &info), NoError);
        // Each wall has a single body, and body numbers follow creation order: 1, 2, 3.
        EXPECT_EQ(info.fbody, number);
        EXPECT_EQ(info.lbody, number);
        ExpectSameBody(ReadBack(info.fbody), host.project().Find(g)->bodies.front());
    }
}

// On a straight wall, opposite faces are expected to share one stored vector, so at least one
// polygon must carry a negative ivect.
TEST_F(ModelViewServicesTest, OppositeNormalsShareOneVectorWithASign) {
    const API_Guid g = Wall({0, 0}, {3, 0});
    Host3DInfoRecord info{};
    ASSERT_EQ(t().GetElement3DInfo(host.Token(), &g, &info), NoError);
    Host3DComponentRecord c{};
    c.header = {API_BodyID, info.fbody};
    ASSERT_EQ(t().Get3DComponent(host.Token(), &c), NoError);
    bool negative = false;
    for (int32_t i = 1; i <= c.body.nPgon; ++i) {
        Host3DComponentRecord p{};
        p.header = {API_PgonID, i};
        ASSERT_EQ(t().Get3DComponent(host.Token(), &p), NoError);
        negative = negative || p.pgon.ivect < 0;
    }
    EXPECT_TRUE(negative); // the two long faces, top and bottom are opposite
}

TEST_F(ModelViewServicesTest, RefusesWhatItCannotAnswer) {
    const API_Guid object = host.project().AddObject("rf_rebar", {0, 0});
    Host3DInfoRecord info{};
    // An object placed with AddObject has no 3D info here and is rejected as a bad id.
    EXPECT_EQ(t().GetElement3DInfo(host.Token(), &object, &info), APIERR_BADID);

    Host3DComponentRecord c{};
    c.header = {API_VertID, 1};
    // With no body read yet, the vertex request is a parameter error, and the host also records it
    // as misuse.
    EXPECT_EQ(t().Get3DComponent(host.Token(), &c), APIERR_BADPARS);
    EXPECT_FALSE(host.journal().misuse.empty()); // a vertex before any body
    host.journal().misuse.clear();

    const API_Guid g = Wall({0, 0}, {3, 0});
    ASSERT_EQ(t().GetElement3DInfo(host.Token(), &g, &info), NoError);
    // One past the last body, one past the last vertex, and index 0 in the 1-based polygon-edge
    // range are each out of range.
    c.header = {API_BodyID, info.lbody + 1};
    EXPECT_EQ(t().Get3DComponent(host.Token(), &c), APIERR_BADINDEX);
    c.header = {API_BodyID, info.fbody};
    ASSERT_EQ(t().Get3DComponent(host.Token(), &c), NoError);
    c.header = {API_VertID, c.body.nVert + 1};
    EXPECT_EQ(t().Get3DComponent(host.Token(), &c), APIERR_BADINDEX);
    c.header = {API_PedgID, 0};
    EXPECT_EQ(t().Get3DComponent(host.Token(), &c), APIERR_BADINDEX);
    // A null output pointer for the offset query is refused as a parameter error.
    EXPECT_EQ(t().Database(host.Token(), FourCC("GOFS"), nullptr, nullptr), APIERR_BADPARS);
}

TEST_F(ModelViewServicesTest, CompositeSkinsAndTheirHandleGoBack) {
    hostsim::Composite c;
    c.index = 3;
    c.name = "Sandwich";
    // Three skins with the middle one flagged as core. The third carries raw flag bits, which must
    // come back unchanged.
    c.skins = {{0.02, 0}, {0.2, hostsim::kSkinCoreFlag}, {0.1, 0x0003}};
    host.project().composites.push_back(c);

    API_Attribute attr{};
    attr.typeID = API_CompWallID;
    attr.index = 3;
    ASSERT_EQ(t().GetAttribute(host.Token(), &attr), NoError);
    EXPECT_EQ(attr.nComps, 3);
    EXPECT_STREQ(attr.name, "Sandwich");

    HostAttributeDefs defs{};
    ASSERT_EQ(t().GetAttributeDefs(host.Token(), API_CompWallID, 3, &defs), NoError);
    ASSERT_NE(defs.cwall_compItems, nullptr);
    // The handle's block is read as an array of API_CWallComponent, one per skin, in skin order.
    const auto* skins = reinterpret_cast<const API_CWallComponent*>(*defs.cwall_compItems);
    EXPECT_DOUBLE_EQ(skins[1].fillThick, 0.2);
    EXPECT_EQ(skins[1].flagBits, APICWallComp_Core);
    EXPECT_EQ(skins[2].flagBits, 0x0003);
    // The defs handle is the one live memo. Disposing it nulls the field and leaves no memo or
    // handle behind.
    EXPECT_EQ(host.LiveMemos(), 1);
    EXPECT_EQ(t().DisposeAttributeDefs(&defs), NoError);
    EXPECT_EQ(defs.cwall_compItems, nullptr);
    EXPECT_EQ(host.LiveMemos(), 0);
    EXPECT_EQ(host.LiveHandles(), 0);

    attr.index = 9;
    // Index 9 was never added. The failed calls below must not allocate anything, and a layer type
    // is not a composite, so it is a bad id.
    EXPECT_EQ(t().GetAttribute(host.Token(), &attr), APIERR_BADINDEX);
    EXPECT_EQ(t().GetAttributeDefs(host.Token(), API_CompWallID, 9, &defs), APIERR_BADINDEX);
    EXPECT_EQ(t().GetAttributeDefs(host.Token(), API_LayerID, 1, &defs), APIERR_BADID);
    EXPECT_EQ(host.LiveMemos(), 0);
}

} // namespace
