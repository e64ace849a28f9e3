; Multicolour bitmap viewer: started from BASIC with RUN (the BASIC line below holds SYS), it
; shows the Koala Painter picture appended after its code, waits for a key, then gives the text
; screen back and returns to BASIC.
;
; Appended at label "picture", the Koala Painter layout without its load address:
;   +0     8000 bytes bitmap, 8 bytes per character cell, cells left to right, top to bottom
;   +8000  1000 bytes video matrix: high nibble colour of pixel pair %01, low nibble of %10
;   +9000  1000 bytes colour RAM: low nibble colour of pixel pair %11
;   +10000    1 byte background colour, pixel pair %00

        .cpu "6502"

; --- VIC-II ---
vic_control1   = $d011          ; bit 5 bitmap mode, bit 4 display on, bit 3 25 rows, bits 0-2 y scroll
vic_control2   = $d016          ; bit 4 multicolour, bit 3 40 columns, bits 0-2 x scroll
vic_memory     = $d018          ; bits 4-7 video matrix at n * $0400, bit 3 bitmap at $2000, both in the bank
vic_border     = $d020
vic_background = $d021
colour_ram     = $d800

; --- CIA 2 ---
cia2_port_a    = $dd00          ; bits 0-1, inverted, choose the 16K bank the VIC-II sees
cia2_ddr_a     = $dd02          ; those two bits must be outputs

; --- KERNAL ---
keys_waiting   = $c6            ; number of keys in the keyboard buffer
getin          = $ffe4          ; next key from the buffer, 0 when there is none
clear_screen   = $e544          ; the screen editor's clear screen (also fills colour RAM)

; --- where the picture is shown ---
; VIC bank 1, $4000-$7fff: the video matrix at $5c00, the bitmap at $6000. BASIC's program and
; variables lie far below, the KERNAL uses none of it, and the character ROM does not show
; through in this bank (it does only in banks 0 and 2).
bank_base      = $4000
bank_bits      = %10            ; CIA 2 value for bank 1 (3 - bank number)
screen         = $5c00
bitmap         = $6000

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
remainder      = $02            ; bytes left after the whole pages

        * = $0801

; One BASIC line, "2026 SYS <start>": the link to the next line, the line number, the SYS token
; ($9e), a space (LIST shows the line as stored), the address in PETSCII digits and the end of the
; line; a zero link ends the program.
        .word end_of_basic
        .word 2026
        .byte $9e
        .text " ", format("%d", start)
        .byte 0
end_of_basic
        .word 0

; Copies length bytes from "from" to "to".
copy_block .macro from, to, length
        lda #<\from
        sta source
        lda #>\from
        sta source+1
        lda #<\to
        sta target
        lda #>\to
        sta target+1
        ldx #>\length
        lda #<\length
        jsr copy
        .endm

start
        lda #text_control1 & ~$10       ; display off while the picture is copied in
        sta vic_control1

        #copy_block picture, bitmap, 8000
        #copy_block picture + 8000, screen, 1000
        #copy_block picture + 9000, colour_ram, 1000

        lda picture + 10000             ; the border shows the background colour too
        sta vic_border
        sta vic_background

        lda cia2_ddr_a
        ora #%00000011
        sta cia2_ddr_a
        lda cia2_port_a
        and #%11111100
        ora #bank_bits
        sta cia2_port_a

        lda #((screen - bank_base) / $0400) << 4 | ((bitmap - bank_base) / $2000) << 3
        sta vic_memory
        lda #text_control2 | $10        ; multicolour
        sta vic_control2
        lda #text_control1 | $20        ; bitmap mode, display on
        sta vic_control1

        lda #0                          ; forget the RETURN that ran the program
        sta keys_waiting
wait_for_key
        jsr getin
        beq wait_for_key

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
        jmp clear_screen                ; its RTS returns to BASIC, which prints READY.

; Copies X pages and then A bytes from (source) to (target).
copy
        sta remainder
        ldy #0
        cpx #0
        beq last_bytes
whole_pages
        lda (source),y
        sta (target),y
        iny
        bne whole_pages
        inc source+1
        inc target+1
        dex
        bne whole_pages
last_bytes
        cpy remainder
        beq copied
        lda (source),y
        sta (target),y
        iny
        bne last_bytes
copied
        rts

picture
