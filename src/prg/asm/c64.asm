; What both viewers share: the C64's registers and KERNAL entry points, the text screen BASIC
; runs in, the BASIC line that starts a program, and the ways into and out of a bitmap bank.

; --- VIC-II ---
vic_control1   = $d011          ; bit 5 bitmap mode, bit 4 display on, bit 3 25 rows, bits 0-2 y scroll
raster         = $d012          ; the raster line being drawn (low 8 bits; bit 8 is bit 7 of $d011)
vic_control2   = $d016          ; bit 4 multicolour, bit 3 40 columns, bits 0-2 x scroll
vic_memory     = $d018          ; bits 4-7 video matrix at n * $0400, bit 3 bitmap at $2000, both in the bank
vic_border     = $d020
vic_background = $d021
colour_ram     = $d800

; --- CIA 1: the keyboard matrix ---
keyboard_columns = $dc00        ; written: 0 selects every column
keyboard_rows    = $dc01        ; read: a 0 bit is a key held down

; --- CIA 2 ---
cia2_port_a    = $dd00          ; bits 0-1, inverted, choose the 16K bank the VIC-II sees
cia2_ddr_a     = $dd02          ; those two bits must be outputs

; --- KERNAL ---
keys_waiting   = $c6            ; number of keys in the keyboard buffer
getin          = $ffe4          ; next key from the buffer, 0 when there is none
clear_screen   = $e544          ; the screen editor's clear screen (also fills colour RAM)

; --- the mode BASIC's text screen runs in, restored on the way out ---
text_bank_bits = %11            ; bank 0
text_memory    = $15            ; video matrix $0400, character ROM at $1000
text_control1  = $1b            ; text mode, display on, 25 rows, y scroll 3
text_control2  = $c8            ; hires, 40 columns
text_border    = 14             ; light blue
text_background = 6             ; blue

; --- zero page free for user programs ---
source         = $fb            ; two-byte pointers
target         = $fd
remainder      = $02

; One BASIC line at $0801, "2026 SYS <start>": the link to the next line, the line number, the
; SYS token ($9e), a space (LIST shows the line as stored), the address in PETSCII digits and the
; end of the line; a zero link ends the program.
basic_sys_line .macro start
        * = $0801
        .word end_of_basic
        .word 2026
        .byte $9e
        .text " ", format("%d", \start)
        .byte 0
end_of_basic
        .word 0
        .endm

; Shows the VIC-II the 16K bank of the given CIA 2 bits (3 - bank number).
select_vic_bank .macro bits
        lda cia2_ddr_a
        ora #%00000011
        sta cia2_ddr_a
        lda cia2_port_a
        and #%11111100
        ora #\bits
        sta cia2_port_a
        .endm

; Gives BASIC its text screen back and returns to it: the screen editor's clear screen ends with
; the RTS that ends the SYS, and BASIC prints READY.
back_to_basic .macro
        lda #0                          ; forget the key
        sta keys_waiting
        lda cia2_port_a
        ora #text_bank_bits
        sta cia2_port_a
        lda #text_memory
        sta vic_memory
        lda #text_control2
        sta vic_control2
        lda #text_control1
        sta vic_control1
        lda #text_border
        sta vic_border
        lda #text_background
        sta vic_background
        jmp clear_screen
        .endm
