/*
 * Registers the class and expands the shared field macro for it.
 */
#include "Objects/Scene/plSimulationInterface.h"

#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plSimulationInterface);
KV_FIELD_BODY(plSimulationInterface, plObjInterface, "SimulationInterfaceParams")
