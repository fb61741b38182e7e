# cmake -DMANUAL=PAGE -DOUTPUT=FILE -P manual_text.cmake: the manual page
# as plain ASCII text with DOS line ends (carriage return, line feed).
find_program(groff groff REQUIRED)
execute_process(
  COMMAND ${groff} -man -Tascii -P-cbou ${MANUAL}
  OUTPUT_VARIABLE text
  COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
