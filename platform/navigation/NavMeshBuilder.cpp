/*
 * Turns boxes and triangles into a single-tile Detour navigation mesh. NavGeometry collects
 * world-space triangles with a walkable mark, and Build runs them through Recast: voxels, filtered
 * spans, regions, contours, polygons, then Detour's packed data. Each stage reads the result of
 * the one before, so their order is fixed. A failing stage sets error and returns null, and the
 * smart pointers free whatever was built so far.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <cmath>
#include <cstring>

namespace eng {

namespace {

// The free function is part of the type, so the pointers carry no extra state and every early
// return releases its Recast object.
template <class T, void (*Free)(T*)>
struct RcDeleter {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RcDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RcDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RcDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RcDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RcDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

// Vertices are not shared: the second triangle gets indices 3, 4 and 5. walkable_ holds one entry
// per triangle and must grow in step with tris_.
void NavGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, bool walkable) {
    const int base = static_cast<int>(verts_.size() / 3);
    for (const Vector3& v : {a, b, c}) {
        verts_.push_back(v.x);
        verts_.push_back(v.y);
        verts_.push_back(v.z);
    }
    tris_.push_back(base);
    tris_.push_back(base + 1);
    tris_.push_back(base + 2);
    walkable_.push_back(walkable ? 1 : 0);
}

void NavGeometry::AddBox(const Matrix4& toWorld, const Vector3& center, const Vector3& size, bool walkable) {
    Vector3 corner[8];
    // The bits of i pick the side on x, y and z: 5 (binary 101) is +x, -y, +z, or (0.5, -0.5, 0.5)
    // for a unit box at the origin.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local =
            center + Vector3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f) * size;
        corner[i] = Vector3(toWorld * Vector4(local, 1.0f));
    }
    const Vector3 middle = Vector3(toWorld * Vector4(center, 1.0f));
    // Faces as corner indices; each triangle is wound to face away from the box centre, which is
    // what Recast's slope test expects of an upward face.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                    {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        const int quad[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
        for (const auto& t : quad) {
            Vector3 a = corner[t[0]], b = corner[t[1]], c = corner[t[2]];
            const Vector3 n = glm::cross(b - a, c - a);
            // A negative dot product means the normal points inward. For the unit box's top face,
            // corners 2, 3, 7 give a normal of (0, -1, 0) and a product of -0.5, so b and c swap
            // and it faces up. Testing in world space keeps this right under mirroring scales too.
            if (glm::dot(n, (a + b + c) / 3.0f - middle) < 0.0f) std::swap(b, c);
            AddTriangle(a, b, c, walkable);
        }
    }
}

NavMeshPtr NavMeshBuilder::Build(const NavGeometry& g, const NavBuildSettings& s, std::string& error) {
    if (g.empty()) {
        error = "no walkable surface";
        return nullptr;
    }
    // Logging and timers are off, so error is the only report of a failure.
    rcContext ctx(false);
    const int nverts = static_cast<int>(g.verts_.size() / 3);
    const int ntris = g.triangleCount();

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Recast wants these in cells. Height and radius round up so clearance is never less than
    // asked, climb rounds down so no step is higher: the defaults give 36, 6 and 4.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas count cells: at a cell size of 0.1, isolated regions under 0.64 square metres are
    // dropped and those under 4 are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour's own limit per polygon; dtCreateNavMeshData refuses more.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // The bounds take in obstacles as well as floors, so a far-off obstacle enlarges the grid.
    rcCalcBounds(g.verts_.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The cap is 16 million cells, such as 400 by 400 metres at a cell size of 0.1.
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long>(cfg.width) * cfg.height > 4000L * 4000L) {
        error = "the walkable area is empty or too large for the cell size";
        return nullptr;
    }

    Heightfield solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return nullptr;
    }
    // Floors first: an obstacle rasterised later over a floor span keeps the span unwalkable.
    std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
    std::vector<int> floorTris, obstacleTris;
    for (int i = 0; i < ntris; ++i)
        for (int k = 0; k < 3; ++k) (g.walkable_[i] ? floorTris : obstacleTris).push_back(g.tris_[i * 3 + k]);
    const int nfloor = static_cast<int>(floorTris.size() / 3),
              nobst = static_cast<int>(obstacleTris.size() / 3);
    // Marks only triangles within the slope limit. Steeper ones, such as the sides of a floor box,
    // keep the null area but are still rasterised as solid. areas follows the order of floorTris,
    // not that of the input triangles.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts_.data(), nverts, floorTris.data(), nfloor,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, g.verts_.data(), nverts, floorTris.data(), areas.data(), nfloor, *solid,
                              cfg.walkableClimb)) {
        error = "rasterising the floor failed";
        return nullptr;
    }
    std::vector<unsigned char> none(nobst, RC_NULL_AREA);
    if (nobst > 0 && !rcRasterizeTriangles(&ctx, g.verts_.data(), nverts, obstacleTris.data(), none.data(),
                                           nobst, *solid, cfg.walkableClimb)) {
        error = "rasterising the obstacles failed";
        return nullptr;
    }
    // This filter makes low steps walkable and the next two take walkable spans away, so it must
    // run first or it would undo the ledge filter.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    // Erosion pulls the walkable area in by the agent radius, so an agent's centre can follow the
    // mesh edge; a strip narrower than about 0.8 metres vanishes at the default radius. The
    // distance field must exist before regions are built.
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "building regions failed";
        return nullptr;
    }
    ContourSet cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "building contours failed";
        return nullptr;
    }
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "building polygons failed";
        return nullptr;
    }
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "building the detail mesh failed";
        return nullptr;
    }
    // The stages above can succeed with an empty result, for example when every floor is too steep
    // or too narrow.
    if (pmesh->npolys == 0) {
        error = "nothing is walkable";
        return nullptr;
    }
    // Recast leaves the flags to the caller. Query filters that include kWalkFlag would reject a
    // polygon whose flag stayed 0.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? NavMeshBuilder::kWalkFlag : 0;

    dtNavMeshCreateParams params;
    // Zeroing leaves optional inputs, such as off-mesh connections, absent.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // World units here, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree speeds up box lookups such as findNearestPoly.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    // Packs copies of the arrays into one block, so the Recast objects may be freed on return.
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "creating the navigation mesh data failed";
        return nullptr;
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        error = "out of memory for the navigation mesh";
        return nullptr;
    }
    // With DT_TILE_FREE_DATA the mesh owns the block once init succeeds; until then this function
    // must free it.
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "initialising the navigation mesh failed";
        return nullptr;
    }
    return mesh;
}

}  // namespace eng
