/*
 * Turns AAX and ACF result codes into text for the host's error messages. ResultName maps each
 * known code to its constant's name, and DescribeResult builds "code N" from any code, adding the
 * name in parentheses when ResultName has one.
 */
#include "HostResult.h"

#include "AAX.h"
#include "ACFUnknown.h"

namespace vornix::host
{

// A code outside these cases falls to the default and gets "", which DescribeResult takes as
// having no name.
const char* ResultName(int32_t result)
{
  switch (result)
  {
  case AAX_SUCCESS:
    return "AAX_SUCCESS";
  case AAX_ERROR_INVALID_PARAMETER_ID:
    return "AAX_ERROR_INVALID_PARAMETER_ID";
  case AAX_ERROR_INVALID_STRING_CONVERSION:
    return "AAX_ERROR_INVALID_STRING_CONVERSION";
  case AAX_ERROR_NULL_OBJECT:
    return "AAX_ERROR_NULL_OBJECT";
  case AAX_ERROR_OLDER_VERSION:
    return "AAX_ERROR_OLDER_VERSION";
  case AAX_ERROR_INVALID_CHUNK_INDEX:
    return "AAX_ERROR_INVALID_CHUNK_INDEX";
  case AAX_ERROR_INVALID_CHUNK_ID:
    return "AAX_ERROR_INVALID_CHUNK_ID";
  case AAX_ERROR_INCORRECT_CHUNK_SIZE:
    return "AAX_ERROR_INCORRECT_CHUNK_SIZE";
  case AAX_ERROR_UNIMPLEMENTED:
    return "AAX_ERROR_UNIMPLEMENTED";
  case AAX_ERROR_INVALID_PARAMETER_INDEX:
    return "AAX_ERROR_INVALID_PARAMETER_INDEX";
  case AAX_ERROR_NOT_INITIALIZED:
    return "AAX_ERROR_NOT_INITIALIZED";
  case AAX_ERROR_NULL_COMPONENT:
    return "AAX_ERROR_NULL_COMPONENT";
  case AAX_ERROR_DUPLICATE_EFFECT_ID:
    return "AAX_ERROR_DUPLICATE_EFFECT_ID";
  case AAX_ERROR_UNKNOWN_EXCEPTION:
    return "AAX_ERROR_UNKNOWN_EXCEPTION";
  case AAX_ERROR_NULL_ARGUMENT:
    return "AAX_ERROR_NULL_ARGUMENT";
  case AAX_ERROR_ARGUMENT_OUT_OF_RANGE:
    return "AAX_ERROR_ARGUMENT_OUT_OF_RANGE";
  case ACF_E_NOINTERFACE:
    return "ACF_E_NOINTERFACE";
  case ACF_E_NOTIMPL:
    return "ACF_E_NOTIMPL";
  case ACF_E_INVALIDARG:
    return "ACF_E_INVALIDARG";
  case ACF_E_UNEXPECTED:
    return "ACF_E_UNEXPECTED";
  default:
    return "";
  }
}

std::string DescribeResult(int32_t result)
{
  const std::string name = ResultName(result);
  // A code without a name, such as 12345, gives "code 12345" with no parentheses.
  return "code " + std::to_string(result) + (name.empty() ? "" : " (" + name + ")");
}

} // namespace vornix::host
