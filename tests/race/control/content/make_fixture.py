import json, os
# Writes the fixture track and cars beside this script: python3 make_fixture.py
root = os.path.dirname(os.path.abspath(__file__))

def car(name, tag, drivers):
    # Wheels high on the body with a tiny reach, so the cars float where they are put: the
    # race logic is tested here, not the driving.
    wheels = [("FL", -0.8, 1.5), ("FR", 0.8, 1.5), ("RL", -0.8, -1.5), ("RR", 0.8, -1.5)]
    controller = {"type": "Car_Controller"}
    children = [
        {"name": "Body", "layer": "Car", "position": [0, 0.5, 0],
         "components": [{"type": "BoxCollider", "size": [1.8, 0.8, 4.5]},
                        {"type": "MeshRenderer", "materials": []}]},
        {"name": "Shell", "layer": "Car", "components": [{"type": "MeshRenderer", "materials": [None, None]}]},
        {"name": "EngineSound", "layer": "Car", "components": [{"type": "AudioSource"}]},
        {"name": "CockpitCamera", "layer": "Car", "components": [{"type": "Camera", "enabled": False}]}]
    for w, x, z in wheels:
        children.append({"name": w + "_Wheel", "tag": "Wheel", "layer": "Car", "position": [x, 1.0, z]})
        children.append({"name": w + "_WheelCollider", "layer": "Car", "position": [x, 1.0, z],
                         "components": [{"type": "WheelCollider", "radius": 0.1, "suspensionDistance": 0.05}]})
        controller[w + "_Wheel"] = "/%s/%s_Wheel" % (name, w)
        controller[w + "_WheelCollider"] = "/%s/%s_WheelCollider" % (name, w)
    return {"name": name, "tag": tag, "layer": "Car",
      "components": [
        {"type": "Rigidbody", "mass": 600, "useGravity": False},
        controller,
        {"type": "Statistics"},
        {"type": "ProgressTracker"}] + [{"type": d} for d in drivers],
      "children": children}

os.makedirs(root + '/resources/Cars', exist_ok=True)
json.dump(car("Player", "Player", ["PlayerControl"]), open(root + '/resources/Cars/Player.json', 'w'), indent=1)
for n in range(1, 6):
    json.dump(car("Opponent%d" % n, "opponent%d" % n, ["OpponentControl"]), open(root + '/resources/Cars/Opponent%d.json' % n, 'w'), indent=1)

# A 100 m x 100 m loop, nodes every 25 m, the finish line at (0, 0, 0) in the middle of the
# left straight, running +z first. The grid lies on the last straight behind the line.
pts = [(0, 0, 0), (0, 0, 25), (0, 0, 50), (25, 0, 50), (50, 0, 50), (75, 0, 50), (100, 0, 50),
       (100, 0, 25), (100, 0, 0), (100, 0, -25), (100, 0, -50), (75, 0, -50), (50, 0, -50),
       (25, 0, -50), (0, 0, -50), (0, 0, -25)]
nodes = [{"name": "%03d" % i, "position": list(p)} for i, p in enumerate(pts)]
def grid(pole):
  return [{"name": "%02d" % (k + 1), "position": [(-2 if k % 2 == 0 else 2), 0, -pole - 3 * k]}
          for k in range(12)]
slots = grid(12)

names = ["Driver %d" % n for n in range(1, 18)] + ["Player"]
text = lambda n: {"name": n, "components": [{"type": "Text"}]}
scene = {"objects": [
  {"name": "Ground", "layer": "Track", "position": [50, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
  {"name": "Route", "components": [{"type": "WaypointCircuit",
      "waypointList": {"items": ["/Route/%03d" % i for i in range(len(pts))]}}],
   "children": nodes},
  {"name": "Grid", "children": slots},
  {"name": "Checkpoints", "children": [
     {"name": "Checkpoint(TimeCheckpoint)", "position": [50, 0, 50],
      "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1, 4, 20]},
                     {"type": "Checkpoint", "checkpointType": 1, "timeToAdd": 10}]},
     {"name": "Checkpoint(SpeedTrap)", "position": [100, 0, 0],
      "components": [{"type": "BoxCollider", "isTrigger": True, "size": [20, 4, 1]},
                     {"type": "Checkpoint", "checkpointType": 0}]},
     {"name": "Checkpoint(SpeedTrap)", "position": [50, 0, -50],
      "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1, 4, 20]},
                     {"type": "Checkpoint", "checkpointType": 0}]}]},
  {"name": "FinishLine", "tag": "FinishLine", "position": [0, 0, 0],
   "components": [{"type": "BoxCollider", "isTrigger": True, "size": [20, 4, 1]}]},
  {"name": "StartPoint", "position": [0, 0, -40]},
  {"name": "OffRoad", "position": [50, 0, 0],
   "components": [{"type": "BoxCollider", "isTrigger": True, "size": [40, 4, 40]}, {"type": "OffRoad"}]},
  {"name": "RaceManager", "components": [
     {"type": "RaceManager", "loadRacePreferences": True,
      "pathContainer": "/Route", "spawnpointContainer": "/Grid", "checkpointContainer": "/Checkpoints",
      "startPoint": "/StartPoint", "playerCar": {"resource": "Cars/Player"},
      "opponentCars": [{"resource": "Cars/Opponent%d" % n} for n in range(1, 6)]},
     {"type": "DataLoader", "ResourceFolder": "Cars/"}]},
  {"name": "RankManager", "components": [{"type": "RankManager"}]},
  {"name": "Standings", "components": [{"type": "Standings", "RacerNames": names}]},
  {"name": "HUD", "components": [{"type": "RaceUI", "countdown": "/HUD/Countdown", "raceInfo": "/HUD/RaceInfo",
      "racePanel": "/HUD/RacePanel", "pausePanel": "/HUD/PausePanel", "resultsPanel": "/HUD/ResultsPanel",
      "financePanel": "/HUD/FinancePanel", "playerStandingsPanel": "/HUD/PlayerStandingsPanel",
      "teamStandingsPanel": "/HUD/TeamStandingsPanel", "seasonFinishedPanel": "/HUD/SeasonFinishedPanel",
      "TrackNumber": 7, "RaceRevenueAmounts": [1500, 1200, 900, 600], "RepairAmounts": [150],
      "RaceRevenue_Amount": 50, "TVRgihts_Amount": 300, "Tires_Amount": 200, "Travel_Amount": 100, "Other_Amount": 50,
      "RaceRevenue": "/HUD/FinancePanel/RaceRevenue", "TVRights": "/HUD/FinancePanel/TVRights",
      "Sponsor": "/HUD/FinancePanel/Sponsor", "Tires": "/HUD/FinancePanel/Tires", "Repair": "/HUD/FinancePanel/Repair",
      "Staff": "/HUD/FinancePanel/Staff", "Travel": "/HUD/FinancePanel/Travel", "Other": "/HUD/FinancePanel/Other",
      "Total": "/HUD/FinancePanel/Total"}],
   "children": [text("Countdown"), text("RaceInfo"),
     {"name": "RacePanel"}, {"name": "PausePanel"}, {"name": "ResultsPanel"},
     {"name": "FinancePanel", "children": [text(n) for n in ["RaceRevenue", "TVRights", "Sponsor", "Tires", "Repair", "Staff", "Travel", "Other", "Total"]]},
     {"name": "PlayerStandingsPanel"}, {"name": "TeamStandingsPanel"}, {"name": "SeasonFinishedPanel"}]}
]}
json.dump(scene, open(root + '/scenes/RaceFixture.json', 'w'), indent=1)

# The same track far from the world's origin, its pole 18 m behind the first node as the track
# builder lays out a grid (8 m behind the line, the first node 10 m past it).
far = json.loads(json.dumps(scene))
shift = [800, 0, 600]
for o in far["objects"]:
  if o["name"] in ("Ground", "Route", "Grid", "Checkpoints", "FinishLine", "StartPoint", "OffRoad"):
    p = o.get("position", [0, 0, 0])
    o["position"] = [p[0] + shift[0], p[1] + shift[1], p[2] + shift[2]]
  if o["name"] == "Grid":
    o["children"] = grid(18)
json.dump(far, open(root + '/scenes/FarFixture.json', 'w'), indent=1)
json.dump({"scenes": ["RaceFixture", "FarFixture"]}, open(root + '/scenes/build.json', 'w'))
