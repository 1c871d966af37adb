#!/usr/bin/env python3
"""Writes the car templates and their materials under content/resources.

    python3 tools/cars/make_cars.py [content/resources]

Every car has the same working parts (four wheels, driver and helmet, steering wheel, brake
lights, nitro flames, engine and skid sources, colliders); what is drawn comes from the car's
model file, written by make_car_models.py, and what differs is the model and the drive train. The output is deterministic, so running it again gives the same files byte for byte.
"""
import json
import os
import sys

# Geometry shared by every car, in the car's axes (+x right, +y up, +z forward), metres.
# The wheel colliders' suspension tops sit 0.2 m above their objects, so a car at rest has its
# wheel centres near y = 0.05 and its origin 0.28 m above the ground.
WHEEL_RADIUS = 0.33
WHEEL_X = 0.80
FRONT_Z = 1.55
REAR_Z = -1.45
SUSPENSION_TOP = 0.20

# Tyres: racing slicks that keep most of their grip when they slide, so a car that slides in a
# corner can be caught. The forward curve's peak holds about what the driven wheels' torque asks
# for once the car squats onto its rear wheels under full throttle, so a car pulls away near the
# peak slip instead of spinning its wheels up; downforce adds grip as the speed grows, so a wheel
# that spins up over a kerb grips again soon after.
FORWARD_FRICTION = {"extremumSlip": 0.3, "extremumValue": 1.7, "asymptoteSlip": 0.8,
                    "asymptoteValue": 1.4, "stiffness": 1.0}
SIDEWAYS_FRICTION = {"extremumSlip": 0.2, "extremumValue": 1.2, "asymptoteSlip": 0.5,
                     "asymptoteValue": 0.9, "stiffness": 1.0}
SUSPENSION = {"spring": 35000, "damper": 4500, "targetPosition": 0.5}

# The unit box the track builder writes beside the track surfaces; the brake light is one,
# scaled to its size.
BOX_MESH = "Tracks/Surfaces/Box"

# The surfaces a wheel can stand on: the road's sub-meshes and the terrain's layers, told apart
# by their textures. Tyres squeal earlier on hard ground than on loose.
SURFACES = [
    ("Asphalt", 0.15), ("Kerb", 0.15), ("Verge", 0.25), ("Grass", 0.25), ("Gravel", 0.25),
]

# Nine team liveries: (name, main colour, accent colour). Racers 2K-1 and 2K drive for team K;
# team 9 is the player's, with computer driver 17 as the team-mate.
TEAMS = [
    ("Crimson", [0.78, 0.06, 0.08], [1.00, 1.00, 1.00]),
    ("Silver", [0.72, 0.74, 0.78], [0.00, 0.62, 0.60]),
    ("Navy", [0.05, 0.10, 0.40], [0.95, 0.80, 0.10]),
    ("Papaya", [1.00, 0.50, 0.05], [0.10, 0.30, 0.70]),
    ("Racing Green", [0.02, 0.36, 0.20], [0.85, 0.85, 0.80]),
    ("Sky", [0.30, 0.62, 0.95], [1.00, 1.00, 1.00]),
    ("Violet", [0.40, 0.12, 0.60], [0.95, 0.75, 0.85]),
    ("Graphite", [0.16, 0.16, 0.18], [0.95, 0.20, 0.20]),
    ("Paddock Yellow", [0.98, 0.84, 0.10], [0.08, 0.08, 0.10]),
]
PLAYER_TEAM = 9

# The player's garage: the top speed start values differ (the upgrades add to them in a race),
# torque follows the top speed so each car can reach it, and the handling trades lock and assist
# against weight.
PLAYER_CARS = [
    {"name": "Sprint", "topSpeed": 150, "engineTorque": 1000, "mass": 640, "maxSteerAngle": 32,
     "steerHelper": 0.6, "traction": 0.6, "antiRollAmount": 9000, "downforce": 110},
    {"name": "Falcon", "topSpeed": 165, "engineTorque": 1150, "mass": 660, "maxSteerAngle": 30,
     "steerHelper": 0.5, "traction": 0.5, "antiRollAmount": 8500, "downforce": 120},
    {"name": "Apex", "topSpeed": 180, "engineTorque": 1300, "mass": 680, "maxSteerAngle": 27,
     "steerHelper": 0.4, "traction": 0.4, "antiRollAmount": 8000, "downforce": 130},
]

# Opponent pace by team: the front-running teams are a little quicker in a straight line.
TEAM_TOP_SPEED = {1: 176, 2: 173, 3: 170, 4: 167, 5: 164, 6: 161, 7: 158, 8: 155, 9: 165}


def rgb(c, a=1.0):
    return [round(c[0], 3), round(c[1], 3), round(c[2], 3), a]


def material(name, color, floats=None):
    m = {"name": name, "shader": "Standard", "color": color}
    if floats:
        m["floats"] = floats
    return m


def materials():
    out = {
        "CarTyre": material("CarTyre", rgb([0.05, 0.05, 0.05]), {"_Glossiness": 0.1}),
        "CarCarbon": material("CarCarbon", rgb([0.10, 0.10, 0.11]), {"_Glossiness": 0.5}),
        "CarBrakeLight": material("CarBrakeLight", rgb([1.0, 0.05, 0.05]), {"_Emission": 1.0}),
        "CarNitroFlame": material("CarNitroFlame", rgb([0.35, 0.60, 1.0], 0.8), {"_Emission": 1.0}),
        "CarDriverSuit": material("CarDriverSuit", rgb([0.9, 0.9, 0.9])),
        "CarSteeringWheel": material("CarSteeringWheel", rgb([0.12, 0.12, 0.12])),
    }
    # The cockpit's mirror faces: unlit, showing the live rear view drawn into them. One
    # material each, as each mirror hands its own picture to its materials.
    for name, _ in MIRROR_FACES:
        out["Car" + name] = dict(material("Car" + name, rgb([0.92, 0.94, 0.96]), {"_Emission": 1.0}),
                                 textures={"_ReflectionTex": None})
    for k, (team, main, accent) in enumerate(TEAMS, start=1):
        out["CarTeam%dBody" % k] = material("CarTeam%dBody" % k, rgb(main), {"_Glossiness": 0.7})
        out["CarTeam%dAccent" % k] = material("CarTeam%dAccent" % k, rgb(accent), {"_Glossiness": 0.6})
        out["CarTeam%dHelmet" % k] = material("CarTeam%dHelmet" % k, rgb(accent), {"_Glossiness": 0.9})
    return out


def node(name, position=None, components=None, children=None, tag=None, scale=None,
         rotation=None, active=None, model=None, modelNode=None):
    n = {"name": name}
    if model:
        n["model"] = model
    if modelNode:
        n["modelNode"] = modelNode
    if tag:
        n["tag"] = tag
    if active is not None:
        n["active"] = active
    if position is not None:
        n["position"] = [round(v, 3) for v in position]
    if rotation is not None:
        n["rotation"] = rotation
    if scale is not None:
        n["scale"] = [round(v, 3) for v in scale]
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def visual(name, position, size, mat, tag=None, rotation=None):
    """A drawn part: its scale is the size of the unit primitive it stands for."""
    return node(name, position, drawn(mat), tag=tag, scale=size, rotation=rotation)


def drawn(mat):
    return [{"type": "MeshFilter", "sharedMesh": BOX_MESH},
            {"type": "MeshRenderer", "materials": ["Material/" + mat]}]


def flame(name, position):
    """A nitro flame: an emitter blowing backwards, silent until the nitro burns."""
    return node(name, position, [
        {"type": "ParticleSystem", "emissionRate": 0.0, "startLifetime": 0.15, "startSpeed": 6.0,
         "startSize": 0.18, "endSizeScale": 0.4, "startColor": [0.45, 0.65, 1.0, 1.0],
         "endColor": [1.0, 0.45, 0.1, 0.0], "coneAngle": 6.0, "maxParticles": 200,
         "additive": True}], rotation=[0, 180, 0])


def audio_source(volume=0.0):
    return {"type": "AudioSource", "volume": volume, "loop": True, "spatialBlend": 1.0,
            "minDistance": 5.0, "playOnAwake": False}


WHEELS = [("FL", -WHEEL_X, FRONT_Z), ("FR", WHEEL_X, FRONT_Z),
          ("RL", -WHEEL_X, REAR_Z), ("RR", WHEEL_X, REAR_Z)]


# What the cars collide with and what the computer drivers' and the slipstream's rays see:
# boxes round the modelled car's parts (make_car_models.py), in the car's axes: (name, centre,
# size). Every car has the same set, sized to the opponents' shape, the middle of the three
# player shapes, so the player's choice of car changes its looks and not its physics. The rays
# start half a metre above the origin, inside the cockpit box (a ray that starts inside a box
# does not hit it), so a car never sees itself; at that height they meet another car's halo and
# cockpit, airbox and rear wing. Nothing but the front wing reaches lower than 14 cm under the
# origin (14 cm above the ground at rest); the wing stops 12 cm above it, a little above the
# modelled one, so braking and kerbs do not put it on the road.
COLLIDERS = [
    ("TubCollider", [0, 0.11, 0.15], [0.76, 0.50, 2.10]),
    ("NoseCollider", [0, 0.06, 1.90], [0.44, 0.36, 1.40]),
    ("GearboxCollider", [0, 0.15, -1.575], [0.44, 0.50, 1.35]),
    ("SidepodsCollider", [0, 0.05, -0.175], [1.48, 0.38, 1.45]),
    ("CockpitCollider", [0, 0.465, 0.19], [0.64, 0.33, 0.98]),
    ("AirboxCollider", [0, 0.47, -0.65], [0.32, 0.34, 0.70]),
    ("RearWingCollider", [0, 0.56, -2.05], [1.04, 0.40, 0.50]),
    ("FrontWingCollider", [0, -0.095, 2.40], [1.78, 0.13, 0.46]),
]


def colliders():
    return [node(name, centre, [{"type": "BoxCollider", "size": size}])
            for name, centre, size in COLLIDERS]


# The driver's eye, and the faces of the model's mirrors (make_car_models.py), which look
# backwards.
COCKPIT_EYE = [0, 0.55, 0.0]
MIRROR_FACES = [("MirrorLeft", -0.46), ("MirrorRight", 0.46)]
# Just ahead of the housings' fronts (z 0.442), so the whole face shows.
MIRROR_FACE_Y, MIRROR_FACE_Z, MIRROR_FACE_SIZE = 0.44, 0.438, [0.118, 0.001, 0.054]


def cockpit_mirrors():
    """The live mirrors, shown in the cockpit view only (the controller switches them): each
    draws the rear view as its driver sees it. Their up axis is the face's normal, backwards."""
    faces = []
    for name, x in MIRROR_FACES:
        face = visual(name, [x, MIRROR_FACE_Y, MIRROR_FACE_Z], MIRROR_FACE_SIZE, "Car" + name,
                      rotation=[-90, 0, 0])
        face["components"].append({"type": "MirrorReflection", "m_TextureSize": 1024})
        faces.append(face)
    return node("CockpitMirrors", [0, MIRROR_FACE_Y, MIRROR_FACE_Z], active=False, children=faces)


def car(root, tag, team, tuning, player):
    k = team
    body, accent, helmet = "CarTeam%dBody" % k, "CarTeam%dAccent" % k, "CarTeam%dHelmet" % k
    path = "/" + root

    # What is drawn comes from the car's model file (make_car_models.py): the chassis, and the
    # driver, helmet and steering wheel that the controller dresses and turns, each placed where
    # the model has it.
    model = "Cars/" + root
    parts = [
        node("Body", [0, 0, 0], model=model, modelNode="Chassis"),
        node("Driver", [0, 0.30, -0.15], model=model, modelNode="Driver"),
        node("Helmet", [0, 0.52, -0.05], model=model, modelNode="Helmet"),
        node("SteeringWheel", [0, 0.36, 0.35], model=model, modelNode="SteeringWheel"),
        node("BrakeLights", [0, 0.12, -2.28], active=False, children=[
            visual("BrakeLight", [0, 0.12, -2.28], [0.18, 0.08, 0.03], "CarBrakeLight")]),
        node("NitroGroup", [0, 0.20, -2.30], children=[
            flame("NitroFlameLeft", [-0.12, 0.20, -2.40]),
            flame("NitroFlameRight", [0.12, 0.20, -2.40])]),
        node("EngineSound", [0, 0.3, -1.0], [audio_source(0.5)]),
        node("NitroSound", [0, 0.2, -2.3], [audio_source(0.0)]),
    ] + colliders()
    # The tyres and rims, shared by every car; the controller turns and steers these objects.
    for w, x, z in WHEELS:
        parts.append(node(w + "_Wheel", [x, 0.05, z], tag="Wheel", model="Cars/Wheels",
                          modelNode="FrontWheel" if w[0] == "F" else "RearWheel"))
    for w, x, z in WHEELS:
        parts.append(node(w + "_WheelCollider", [x, 0.0, z], [
            {"type": "WheelCollider", "mass": 20.0, "radius": WHEEL_RADIUS,
             "wheelDampingRate": 0.25, "suspensionDistance": 0.3,
             "center": [0, SUSPENSION_TOP, 0], "suspensionSpring": SUSPENSION,
             "forwardFriction": FORWARD_FRICTION, "sidewaysFriction": SIDEWAYS_FRICTION},
            audio_source(0.0),
            {"type": "Wheels", "useSurfaceDetection": True, "meshSurfaceDetection": 1,
             "skidAudioSource": path + "/" + w + "_WheelCollider",
             "surfaceTypes": [
                 dict({"surfaceName": name, "texture": "Tracks/Surfaces/" + name,
                       "skidSound": "Audio/Skid", "sidewaySlipLimit": limit,
                       "forwardSlipLimit": limit}, **skid_effect(name))
                 for name, limit in SURFACES],
             # Used when a scene turns the surface detection off.
             "_skidSound": "Audio/Skid", "sidewaySlipLimit": 0.15, "forwardSlipLimit": 0.15},
        ]))

    controller = {
        "type": "Car_Controller",
        "_propulsion": 0,
        "engineTorque": tuning["engineTorque"],
        "brakeTorque": 20000.0,
        "maxSteerAngle": tuning["maxSteerAngle"],
        "topSpeed": tuning["topSpeed"],
        "topSpeedStart": tuning["topSpeed"],
        "boost": 100.0,
        "numberOfGears": 6,
        "centerOfMass": [0, -0.15, -0.1],
        "antiRollAmount": tuning["antiRollAmount"],
        "downforce": tuning["downforce"],
        "steerHelper": tuning["steerHelper"],
        "traction": tuning["traction"],
        "brakeForce": 2500.0,
        "canSlipstream": True,
        "nitro": player,
        "controllable": True,
        "FL_Wheel": path + "/FL_Wheel", "FR_Wheel": path + "/FR_Wheel",
        "RL_Wheel": path + "/RL_Wheel", "RR_Wheel": path + "/RR_Wheel",
        "FL_WheelCollider": path + "/FL_WheelCollider",
        "FR_WheelCollider": path + "/FR_WheelCollider",
        "RL_WheelCollider": path + "/RL_WheelCollider",
        "RR_WheelCollider": path + "/RR_WheelCollider",
        "engineAudioSource": path + "/EngineSound",
        "engineSound": "Audio/Engine",
        "nitroAudioSource": path + "/NitroSound",
        "nitroSound": "Audio/Nitro",
        "crashSounds": ["Audio/Crash1", "Audio/Crash2"],
        "Pilot": path + "/Driver",
        "PilotHelmet": path + "/Helmet",
        "brakelightGroup": path + "/BrakeLights",
        "steeringWheel": path + "/SteeringWheel",
        "nitroGroup": path + "/NitroGroup",
    }
    components = [
        {"type": "Rigidbody", "mass": tuning["mass"], "drag": 0.0, "angularDrag": 0.3},
        controller,
        # What makes the car a racer: its statistics, its place on the route and its driver.
        {"type": "Statistics"},
        {"type": "ProgressTracker"},
    ] + drivers(player)
    parts.append(sparks_node())
    components.append(sparks_component(path))
    if player:
        # The signed sponsor's livery (make_car_models.py lays it out like the model's own).
        controller["liveryRenderer"] = path + "/Body/Monocoque"
        for k in range(1, 5):
            controller["Sponsor%dLiveryTexture" % k] = "Cars/Liveries/Sponsor%d" % k
        # The cockpit view under the car's camera switcher; the chase camera is the scene's.
        # Both start switched off so that a copy of the car (the time-trial ghost) never shows
        # through them; the switcher turns on the camera it shows.
        # The eye sits in the helmet at the visor (the shell's inside faces are not drawn),
        # under the halo, with the wheel and the driver's hands low in view and the mirrors
        # at its sides.
        parts.append(node("CockpitCamera", COCKPIT_EYE, [
            {"type": "Camera", "enabled": False, "fieldOfView": 70.0, "nearClipPlane": 0.04,
             "farClipPlane": 1500.0},
            {"type": "AudioListener", "enabled": False}], rotation=[5, 0, 0]))
        parts.append(cockpit_mirrors())
        controller["cockpitMirrors"] = path + "/CockpitMirrors"
        components += [{"type": "CameraSwitcher"}, {"type": "WaypointArrow"}]
    # Positions of the children above are in the car's axes; the loader takes them as local to
    # their parent, so the grouped parts are given relative to their group.
    for group in parts:
        for child in group.get("children", []):
            child["position"] = [round(c - g, 3) for c, g in zip(child["position"], group["position"])]
    return node(root, components=components, children=parts, tag=tag)


def opponent_tuning(number):
    team = (number + 1) // 2
    top = TEAM_TOP_SPEED[team]
    # The second driver of a team is a shade slower, so team-mates do not run as twins.
    if number % 2 == 0:
        top -= 2
    return team, {
        "topSpeed": float(top),
        # Enough torque to reach the top speed against the speed-dependent drag.
        "engineTorque": float(round(top * 7.0 / 10) * 10),
        "mass": 660.0,
        "maxSteerAngle": 30.0,
        "steerHelper": 0.5,
        "traction": 0.5,
        "antiRollAmount": 8500.0,
        "downforce": 120.0,
    }


# What each car does on a flat straight, as the driving tests measure it (tests/vehicle/
# CarPerformanceTest.cpp): seconds from rest to 100 mph, and metres from 100 mph to a stop with
# the brake fully on. The brakes and tyres are the same on every car, so the braking distance is
# too; the top speed is the template's own. Retune a car, and measure and write its figures again.
FIGURES = {
    "Sprint": (6.2, 64), "Falcon": (5.3, 64), "Apex": (4.8, 64),
    "Opponent1": (4.9, 64), "Opponent2": (5.0, 64), "Opponent3": (5.0, 64), "Opponent4": (5.1, 64),
    "Opponent5": (5.1, 64), "Opponent6": (5.2, 64), "Opponent7": (5.2, 64), "Opponent8": (5.3, 64),
    "Opponent9": (5.3, 64), "Opponent10": (5.5, 64), "Opponent11": (5.5, 64), "Opponent12": (5.6, 64),
    "Opponent13": (5.6, 64), "Opponent14": (5.7, 64), "Opponent15": (5.8, 64), "Opponent16": (5.9, 64),
    "Opponent17": (5.3, 64),
}


def figures():
    """The performance figures of every car template, by template name."""
    tops = {c["name"]: c["topSpeed"] for c in PLAYER_CARS}
    for n in range(1, 18):
        tops["Opponent%d" % n] = opponent_tuning(n)[1]["topSpeed"]
    return {name: {"zeroToHundred": z, "topSpeed": float(tops[name]), "braking": b}
            for name, (z, b) in FIGURES.items()}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1) + "\n"
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content", "resources")
    for name, m in materials().items():
        write(os.path.join(out, "Material", name + ".json"), m)
    for name, template in effect_templates().items():
        write(os.path.join(out, "Effects", name + ".json"), template)
    for tuning in PLAYER_CARS:
        s = {k: float(v) if isinstance(v, int) else v for k, v in tuning.items()}
        write(os.path.join(out, "PlayerCars", tuning["name"] + ".json"),
              car(tuning["name"], "Player", PLAYER_TEAM, s, player=True))
    for n in range(1, 18):
        team, tuning = opponent_tuning(n)
        write(os.path.join(out, "Opponents", "Opponent%d.json" % n),
              car("Opponent%d" % n, "opponent%d" % n, team, tuning, player=False))
    write(os.path.join(out, "Cars", "Figures.json"), figures())


# Effects. Each surface's skid effect is a template the wheels copy at start and run from the
# contact patch: smoke while a tyre slides, spins or locks on the road (which also takes the
# marks), dust and grass thrown up whenever a wheel rolls off it. The emitters are authored in
# the car's axes; each keeps room for its maxParticles, so nothing is allocated mid-race.
def emitter(name, rotation, **fields):
    system = {"type": "ParticleSystem", "playOnAwake": False}
    system.update(fields)
    return node(name, [0, 0, 0], [system], rotation=rotation)


def effect_templates():
    up, back_up = [-90, 0, 0], [-35, 180, 0]
    return {
        "TyreSmoke": node("TyreSmoke", children=[emitter(
            "Smoke", up, emissionRate=40.0, startLifetime=1.6, startSpeed=1.2, startSize=0.45,
            endSizeScale=4.0, startColor=[0.82, 0.82, 0.82, 0.55], endColor=[0.9, 0.9, 0.9, 0.0],
            coneAngle=45.0, gravityModifier=-0.03, maxParticles=80)]),
        "GravelDust": node("GravelDust", children=[emitter(
            "Dust", back_up, emissionRate=40.0, startLifetime=1.2, startSpeed=3.0, startSize=0.4,
            endSizeScale=3.0, startColor=[0.56, 0.46, 0.32, 0.6], endColor=[0.62, 0.52, 0.38, 0.0],
            coneAngle=30.0, gravityModifier=0.2, maxParticles=60)]),
        "GrassSpray": node("GrassSpray", children=[emitter(
            "Clippings", back_up, emissionRate=50.0, startLifetime=0.6, startSpeed=4.0,
            startSize=0.12, endSizeScale=1.0, startColor=[0.22, 0.46, 0.12, 1.0],
            endColor=[0.28, 0.52, 0.14, 0.0], coneAngle=25.0, gravityModifier=1.0,
            maxParticles=40)]),
    }


# Which effect each surface shows; the road and kerbs take tyre marks.
SURFACE_EFFECTS = {
    "Asphalt": ("TyreSmoke", True, False), "Kerb": ("TyreSmoke", True, False),
    "Verge": ("GrassSpray", False, True), "Grass": ("GrassSpray", False, True),
    "Gravel": ("GravelDust", False, True),
}


def skid_effect(surface):
    effect, marks, rolling = SURFACE_EFFECTS[surface]
    return {"skidParticle": {"resource": "Effects/" + effect}, "skidMarks": marks,
            "rollingEffect": rolling}


def sparks_node():
    """Bright, short-lived sparks, thrown in bursts by the car's CollisionSparks."""
    return emitter("Sparks", None, emissionRate=0.0, startLifetime=0.35, startSpeed=8.0,
                   startSize=0.09, endSizeScale=0.5, startColor=[1.0, 0.88, 0.45, 1.0],
                   endColor=[1.0, 0.4, 0.05, 0.0], coneAngle=35.0, gravityModifier=1.0,
                   maxParticles=60, additive=True)


def sparks_component(path):
    return {"type": "CollisionSparks", "sparks": path + "/Sparks"}


# This is the desktop build: the player drives by the keyboard's and the game controller's axes
# (inputType 0, Desktop). On a touch screen without keys or a pad the game switches to the
# touch or tilt set by itself, so the templates need no mobile variant.
PLAYER_DRIVER = {"type": "PlayerControl", "inputType": 0}

# The computer driver looks further ahead and steers away harder than its defaults: over 18
# seeded races on the speedway this halved the incidents and respawns.
OPPONENT_DRIVER = {"type": "OpponentControl", "forward_rayDistance": 15, "avoidanceSensitivity": 0.5}


def drivers(player):
    """The car's drivers. The player's car carries the computer driver too, switched off: when
    the race hands the car to the computer (the rolling start, a knock-out, after the finish) it
    drives with the opponents' own sensors and look-ahead, not with the driver's defaults."""
    if not player:
        return [OPPONENT_DRIVER]
    return [PLAYER_DRIVER, dict(OPPONENT_DRIVER, enabled=False)]


if __name__ == "__main__":
    main()
